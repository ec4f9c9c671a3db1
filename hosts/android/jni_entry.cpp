// The library's JNI entry points: JNI_OnLoad keeps the Java VM, takes the class loader of the host's
// JniManager class (the application's loader) and installs the JNI host bridge; JniCallC hands the host's
// messages to the game. The host calls JniCallC on a thread of its own (its UI thread), so the message is
// handled on the engine's main thread, at the start of its next frame.
#include <jni.h>

#include <memory>

#include "engine/core/director.h"
#include "game/platform/jni_manager.h"
#include "hosts/android/jni_helper.h"
#include "hosts/android/jni_host_bridge.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    (void)reserved;
    JniHelper::setJavaVM(vm);
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return JNI_ERR;
    if (jclass host = env->FindClass("com/korvane/tessarind/JniManager")) {
        jclass classClass = env->GetObjectClass(host);
        jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        jobject loader = getLoader ? env->CallObjectMethod(host, getLoader) : nullptr;
        JniHelper::clearException(env);
        JniHelper::setClassLoader(env, loader);
        if (loader) env->DeleteLocalRef(loader);
        env->DeleteLocalRef(classClass);
        env->DeleteLocalRef(host);
    } else {
        JniHelper::clearException(env);  // found later through FindClass
    }
    HostBridge::install(std::make_shared<JniHostBridge>());
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_korvane_tessarind_JniManager_JniCallC(JNIEnv* env, jclass cls,
                                                                      jstring message) {
    (void)cls;
    engine::Director::getInstance()->post(
        [text = JniHelper::toUtf8(env, message)] { JniManager::getInstance()->handleHostMessage(text); });
}

}  // extern "C"
