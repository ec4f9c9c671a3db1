// The host's Java classes in a real Java VM: the Java HTTP backend (HttpURLConnection) under the engine's
// HTTP client passes the same contract as libcurl against servers on 127.0.0.1, is the backend the library
// installs, fails every request cleanly when the host lacks it, and the activity loads the game's library
// last, as SDL expects of the library holding SDL_main.
#include <jni.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/android/java_http_backend.h"
#include "hosts/android/jni_helper.h"
#include "tests/engine/services/http_client_contract.h"
#include "tests/hosts/android/jvm_support.h"

namespace http_contract {
namespace {

// One VM per process, over the compiled host classes and the stand-ins; classes are found through the
// system class loader, as the library finds them through the application's.
JNIEnv* startJvm() {
    JNIEnv* env = jvm_test::startJvm(std::string(TESSARIND_HOST_CLASSES) + ":" + TESSARIND_HOST_STAND_INS);
    JavaVM* vm = nullptr;
    if (env && env->GetJavaVM(&vm) == JNI_OK) JniHelper::setJavaVM(vm);
    return env;
}

jobject systemLoader(JNIEnv* env) {
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID get = env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    return env->CallStaticObjectMethod(loaderClass, get);
}

std::unique_ptr<engine::HttpBackend> makeJava() {
    JNIEnv* env = startJvm();
    if (env) JniHelper::setClassLoader(env, systemLoader(env));
    return std::make_unique<JavaHttpBackend>();
}

const Backend kJava{"Java", &makeJava};

}  // namespace

INSTANTIATE_HTTP_CONTRACT(Java, kJava);

namespace {

class JavaHost : public ::testing::Test {
  protected:
    void SetUp() override {
        env_ = startJvm();
        ASSERT_NE(env_, nullptr);
        JniHelper::setClassLoader(env_, systemLoader(env_));
    }
    void TearDown() override { JniHelper::setClassLoader(env_, systemLoader(env_)); }
    JNIEnv* env_ = nullptr;
};

TEST_F(JavaHost, TheLibraryMakesTheJavaBackendTheDefault) {
    engine::HttpClient client;
    Outcome outcome;
    client.send({"http://127.0.0.1:" + std::to_string(LocalHttpServer::deadPort()) + "/f", "f"},
                record(outcome));
    stepUntilDone(outcome);
    ASSERT_EQ(outcome.completions, 1);
    EXPECT_FALSE(outcome.response.succeeded);
    // Java names the refused connection by its exception, libcurl would not.
    EXPECT_NE(outcome.response.error.find("ConnectException"), std::string::npos) << outcome.response.error;
}

TEST_F(JavaHost, AHostWithoutTheBackendClassFailsEveryRequestOnce) {
    // A loader that sees only the platform's classes, as a host without HttpBackend would be.
    jclass urlLoader = env_->FindClass("java/net/URLClassLoader");
    jmethodID init = env_->GetMethodID(urlLoader, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V");
    jobject bare = env_->NewObject(
        urlLoader, init, env_->NewObjectArray(0, env_->FindClass("java/net/URL"), nullptr), nullptr);
    ASSERT_NE(bare, nullptr);
    JniHelper::setClassLoader(env_, bare);
    LocalHttpServer server(Reply{200, "ok"});
    engine::HttpClient client(std::make_unique<JavaHttpBackend>());
    for (int i = 0; i < 2; ++i) {
        Outcome outcome;
        client.send({server.url("/f"), "f"}, record(outcome));
        stepUntilDone(outcome);
        ASSERT_EQ(outcome.completions, 1);
        EXPECT_FALSE(outcome.response.succeeded);
        EXPECT_EQ(outcome.response.error, "no Java HTTP backend");
    }
    EXPECT_TRUE(server.paths().empty());
    EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JavaHost, TheActivityLoadsTheGamesLibraryLastAfterSdl) {
    jclass activity = JniHelper::findClass(env_, "com/korvane/tessarind/TessarindActivity");
    ASSERT_NE(activity, nullptr);
    jobject instance = env_->NewObject(activity, env_->GetMethodID(activity, "<init>", "()V"));
    ASSERT_NE(instance, nullptr);
    auto names = static_cast<jobjectArray>(env_->CallObjectMethod(
        instance, env_->GetMethodID(activity, "getLibraries", "()[Ljava/lang/String;")));
    ASSERT_FALSE(env_->ExceptionCheck());
    std::vector<std::string> libraries;
    for (jsize i = 0; i < env_->GetArrayLength(names); ++i) {
        libraries.push_back(
            JniHelper::toUtf8(env_, static_cast<jstring>(env_->GetObjectArrayElement(names, i))));
    }
    ASSERT_FALSE(libraries.empty());
    EXPECT_EQ(libraries.front(), "SDL2");
    // SDL starts SDL_main from the last library, which must be the one this build makes.
    EXPECT_EQ("lib" + libraries.back() + ".so", TESSARIND_ANDROID_LIBRARY_NAME);
}

}  // namespace
}  // namespace http_contract
