// JniHelper: the VM, per-thread environments, class lookup through the application's class loader and
// UTF-16 to UTF-8 conversion.
#include "hosts/android/jni_helper.h"

#include "engine/core/log.h"

namespace {
JavaVM* gVm = nullptr;
jobject gLoader = nullptr;
jmethodID gLoadClass = nullptr;

// Detaches a thread that was attached here when it ends, so the VM can let it go.
struct AttachedThread {
    bool attached = false;
    ~AttachedThread() {
        if (attached && gVm) gVm->DetachCurrentThread();
    }
};
thread_local AttachedThread tAttached;

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    gVm = vm;
}

JNIEnv* JniHelper::getEnv() {
    if (!gVm) return nullptr;
    JNIEnv* env = nullptr;
    jint state = gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        ENGINE_LOG("JniHelper: no JNI environment (%d)", static_cast<int>(state));
        return nullptr;
    }
    if (gVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        ENGINE_LOG("JniHelper: cannot attach the thread to the Java VM");
        return nullptr;
    }
    tAttached.attached = true;
    return env;
}

void JniHelper::setClassLoader(JNIEnv* env, jobject loader) {
    if (gLoader) env->DeleteGlobalRef(gLoader);
    gLoader = nullptr;
    gLoadClass = nullptr;
    if (!loader) return;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (!loaderClass) {
        clearException(env);
        return;
    }
    gLoadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (!gLoadClass) {
        clearException(env);
        return;
    }
    gLoader = env->NewGlobalRef(loader);
}

jclass JniHelper::findClass(JNIEnv* env, const std::string& classPath) {
    if (!gLoader) {
        jclass c = env->FindClass(classPath.c_str());
        if (!c) clearException(env);
        return c;
    }
    std::string binaryName = classPath;
    for (char& ch : binaryName) {
        if (ch == '/') ch = '.';
    }
    jstring name = env->NewStringUTF(binaryName.c_str());
    if (!name) {
        clearException(env);
        return nullptr;
    }
    auto c = static_cast<jclass>(env->CallObjectMethod(gLoader, gLoadClass, name));
    env->DeleteLocalRef(name);
    if (clearException(env)) return nullptr;
    return c;
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize n = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) {
        clearException(env);
        return {};
    }
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate is not a character
        }
        appendUtf8(out, c);
    }
    env->ReleaseStringChars(text, units);
    return out;
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}
