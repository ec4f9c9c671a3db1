// The JNI bridge in a real Java VM: the host's static methods called through test doubles of the host classes
// (found through the application's class loader, one class folder each so a test can leave a class out), Java
// strings converted to UTF-8, missing classes and throwing methods giving the failure results, the host's
// messages through the native entry point, and the built library resolving as the host class's native method.
#include <jni.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "game/platform/jni_manager.h"
#include "game/platform/net_state_manager.h"
#include "hosts/android/jni_helper.h"
#include "tests/game/platform/platform_test_support.h"

extern "C" JNIEXPORT void JNICALL Java_com_korvane_tessarind_JniManager_JniCallC(JNIEnv* env, jclass cls,
                                                                                 jstring message);

namespace {
using platform_test::LogCapture;
using platform_test::UiRecorder;

const std::string kDoubles = TESSARIND_JAVA_DOUBLES;

// One VM per process; its class path holds only the host's JniManager double.
JNIEnv* startJvm() {
    static JNIEnv* env = nullptr;
    if (env) return env;
    std::string classPath = "-Djava.class.path=" + kDoubles + "/host";
    JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) env = nullptr;
    return env;
}

class JniBridge : public ::testing::Test {
  protected:
    void SetUp() override {
        env_ = startJvm();
        ASSERT_NE(env_, nullptr);
        JavaVM* vm = nullptr;
        env_->GetJavaVM(&vm);
        ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
    }
    void TearDown() override { HostBridge::install(nullptr); }

    // Classes are found through a loader over these double folders ("version", "net").
    void useClassFolders(const std::vector<std::string>& parts) {
        jclass fileClass = env_->FindClass("java/io/File");
        jmethodID fileNew = env_->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
        jmethodID toUri = env_->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;");
        jmethodID toUrl = env_->GetMethodID(env_->FindClass("java/net/URI"), "toURL", "()Ljava/net/URL;");
        jobjectArray urls =
            env_->NewObjectArray(static_cast<jsize>(parts.size()), env_->FindClass("java/net/URL"), nullptr);
        for (size_t i = 0; i < parts.size(); ++i) {
            jobject file = env_->NewObject(fileClass, fileNew,
                                           env_->NewStringUTF((kDoubles + "/" + parts[i] + "/").c_str()));
            env_->SetObjectArrayElement(urls, static_cast<jsize>(i),
                                        env_->CallObjectMethod(env_->CallObjectMethod(file, toUri), toUrl));
        }
        jclass loaderClass = env_->FindClass("java/net/URLClassLoader");
        jobject loader = env_->NewObject(
            loaderClass, env_->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
        ASSERT_FALSE(env_->ExceptionCheck());
        JniHelper::setClassLoader(env_, loader);
    }
    jclass hostClass(const char* path) {
        jclass c = JniHelper::findClass(env_, path);
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    void setInt(const char* cls, const char* field, int value) {
        jclass c = hostClass(cls);
        env_->SetStaticIntField(c, env_->GetStaticFieldID(c, field, "I"), value);
    }
    int getInt(const char* cls, const char* field) {
        jclass c = hostClass(cls);
        return env_->GetStaticIntField(c, env_->GetStaticFieldID(c, field, "I"));
    }
    void setVersion(jstring text) {
        jclass c = hostClass("com/korvane/tessarind/VersionManager");
        env_->SetStaticObjectField(c, env_->GetStaticFieldID(c, "version", "Ljava/lang/String;"), text);
    }

    JNIEnv* env_ = nullptr;
};

TEST_F(JniBridge, HostMethodsAreCalledOverJni) {
    useClassFolders({"version", "net"});
    setVersion(env_->NewStringUTF("1.0.7"));
    LogCapture log;
    EXPECT_EQ(JniManager::getInstance()->jniGetVersion(), "1.0.7");
    for (auto [state, available] : {std::pair{1, true}, {0, false}, {2, false}}) {
        setInt("com/korvane/tessarind/NetStateManager", "state", state);
        EXPECT_EQ(JniManager::getInstance()->jniGetNetState(), state);
        EXPECT_EQ(NetStateManager::getInstance()->getNetState(), available) << state;
    }
    JniManager::getInstance()->jniUpdateNewVersion();
    JniManager::getInstance()->jniUpdateNewVersion();
    EXPECT_EQ(getInt("com/korvane/tessarind/VersionManager", "updates"), 2);
    EXPECT_EQ(log.count("jni:此函数存在"), 9u);
    EXPECT_EQ(log.count("jni-java函数执行完毕"), 3u);
    EXPECT_EQ(log.count("jni:此函数不存在"), 0u);
}

TEST_F(JniBridge, JavaStringsBecomeUtf8) {
    useClassFolders({"version"});
    // "版本1.0" followed by U+1F680, a character outside the basic plane (a surrogate pair in Java).
    const jchar units[] = {0x7248, 0x672C, '1', '.', '0', 0xD83D, 0xDE80};
    setVersion(env_->NewString(units, 7));
    EXPECT_EQ(JniManager::getInstance()->jniGetVersion(), "版本1.0\xF0\x9F\x9A\x80");
    setVersion(nullptr);
    EXPECT_EQ(JniManager::getInstance()->jniGetVersion(), "");
}

TEST_F(JniBridge, AMissingClassOrAThrowingMethodGivesTheFailureResults) {
    useClassFolders({"version"});  // the host lacks the network class
    LogCapture log;
    EXPECT_FALSE(NetStateManager::getInstance()->getNetState());
    EXPECT_EQ(log.count("jni:此函数不存在"), 1u);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(JniManager::getInstance()->jniGetVersion(), "1.0.2");  // the VM is still usable

    useClassFolders({"version", "net"});
    setInt("com/korvane/tessarind/NetStateManager", "state", -1);  // the double throws
    EXPECT_EQ(JniManager::getInstance()->jniGetNetState(), 0);
    EXPECT_FALSE(env_->ExceptionCheck());
    setInt("com/korvane/tessarind/NetStateManager", "state", 1);
    EXPECT_TRUE(NetStateManager::getInstance()->getNetState());
}

TEST_F(JniBridge, OnLoadInstallsTheJniBridgeWithTheHostsClassLoader) {
    // The loader taken from the host's JniManager class sees no version class here: the answers are the
    // JNI bridge's failure results, not the desktop bridge's build version.
    LogCapture log;
    EXPECT_EQ(JniManager::getInstance()->jniGetVersion(), "");
    EXPECT_EQ(log.count("jni:此函数不存在"), 1u);
}

TEST_F(JniBridge, TheNativeEntryPointDispatchesTheHostsMessages) {
    UiRecorder ui;
    LogCapture log;
    jclass host = hostClass("com/korvane/tessarind/JniManager");
    Java_com_korvane_tessarind_JniManager_JniCallC(env_, host, env_->NewStringUTF("noticeExitGame"));
    Java_com_korvane_tessarind_JniManager_JniCallC(env_, host, env_->NewStringUTF("noticeExitGame"));
    Java_com_korvane_tessarind_JniManager_JniCallC(env_, host, env_->NewStringUTF("noticeSomethingElse"));
    Java_com_korvane_tessarind_JniManager_JniCallC(env_, host, nullptr);
    // The messages wait for the engine's next frame.
    EXPECT_TRUE(ui.questions.empty());
    engine::Director::getInstance()->step(0);
    ASSERT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(ui.questions[1].content, "是否退出游戏");
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "jni-c++函数执行完毕:noticeExitGame", "jni-c++函数执行完毕:noticeExitGame",
                             "jni-c++函数执行完毕:noticeSomethingElse", "jni-c++函数执行完毕:"}));
}

TEST_F(JniBridge, TheLibraryResolvesAsTheHostClassesNativeMethod) {
    jclass host = hostClass("com/korvane/tessarind/JniManager");
    env_->CallStaticVoidMethod(host, env_->GetStaticMethodID(host, "loadLibrary", "(Ljava/lang/String;)V"),
                               env_->NewStringUTF(TESSARIND_ANDROID_LIBRARY));
    ASSERT_FALSE(JniHelper::clearException(env_)) << "System.load failed";
    // The VM binds JniCallC to the library's exported function; an unknown message only logs.
    env_->CallStaticVoidMethod(host, env_->GetStaticMethodID(host, "JniCallC", "(Ljava/lang/String;)V"),
                               env_->NewStringUTF("hello"));
    EXPECT_FALSE(JniHelper::clearException(env_)) << "JniCallC is not bound to the library";
}

}  // namespace
