// JniHostBridge: each call runs in its own local reference frame, so a long-lived native thread leaks no
// references, and a Java exception thrown by the host is cleared and logged.
#include "hosts/android/jni_host_bridge.h"

#include "engine/core/log.h"
#include "hosts/android/jni_helper.h"

namespace {
// A local reference frame for the length of one call.
class LocalFrame {
  public:
    explicit LocalFrame(JNIEnv* env) : env_(env && env->PushLocalFrame(16) == JNI_OK ? env : nullptr) {}
    ~LocalFrame() {
        if (env_) env_->PopLocalFrame(nullptr);
    }
    JNIEnv* env() const { return env_; }

  private:
    JNIEnv* env_;
};

void reportException(JNIEnv* env, const HostMethod& m) {
    if (JniHelper::clearException(env)) {
        ENGINE_LOG("JniHostBridge: %s.%s threw an exception", m.classPath.c_str(), m.name.c_str());
    }
}
}  // namespace

JniHostBridge::Found JniHostBridge::lookup(JNIEnv* env, const HostMethod& m) {
    jclass cls = JniHelper::findClass(env, m.classPath);
    if (!cls) return {};
    jmethodID id = env->GetStaticMethodID(cls, m.name.c_str(), m.signature.c_str());
    if (!id) {
        JniHelper::clearException(env);
        return {};
    }
    return {cls, id};
}

bool JniHostBridge::findStaticMethod(const HostMethod& m) {
    LocalFrame frame(JniHelper::getEnv());
    return frame.env() && lookup(frame.env(), m).cls;
}

std::string JniHostBridge::callStringMethod(const HostMethod& m) {
    LocalFrame frame(JniHelper::getEnv());
    JNIEnv* env = frame.env();
    if (!env) return {};
    Found f = lookup(env, m);
    if (!f.cls) return {};
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(f.cls, f.id));
    if (env->ExceptionCheck()) {
        reportException(env, m);
        return {};
    }
    return JniHelper::toUtf8(env, text);
}

int JniHostBridge::callIntMethod(const HostMethod& m) {
    LocalFrame frame(JniHelper::getEnv());
    JNIEnv* env = frame.env();
    if (!env) return 0;
    Found f = lookup(env, m);
    if (!f.cls) return 0;
    jint value = env->CallStaticIntMethod(f.cls, f.id);
    if (env->ExceptionCheck()) {
        reportException(env, m);
        return 0;
    }
    return value;
}

void JniHostBridge::callVoidMethod(const HostMethod& m) {
    LocalFrame frame(JniHelper::getEnv());
    JNIEnv* env = frame.env();
    if (!env) return;
    Found f = lookup(env, m);
    if (!f.cls) return;
    env->CallStaticVoidMethod(f.cls, f.id);
    reportException(env, m);
}
