// The JNI bridge in a real Java VM: the host's static methods called through test doubles of the host classes
// (found through the application's class loader, one class folder each so a test can leave a class out), Java
// strings converted to UTF-8, missing classes and throwing methods giving the failure results, the host's
// messages through the native entry point, the built library resolving as the host class's native method, and
// the whole game running through SDL_main on a thread of its own, as SDL's activity runs it, while the host's
// thread sends "noticeExitGame", the back key is pressed and the system pauses and resumes the application.
#include <SDL.h>
#include <jni.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/platform/jni_manager.h"
#include "game/platform/net_state_manager.h"
#include "game/rules/fight_manager.h"
#include "game/ui/modal_box.h"
#include "hosts/android/jni_helper.h"
#include "tests/game/platform/platform_test_support.h"
#include "tests/hosts/android/jvm_support.h"
#include "tests/wait_until.h"

extern "C" JNIEXPORT void JNICALL Java_com_korvane_tessarind_JniManager_JniCallC(JNIEnv* env, jclass cls,
                                                                                 jstring message);

namespace {
using platform_test::LogCapture;
using platform_test::UiRecorder;

const std::string kDoubles = TESSARIND_JAVA_DOUBLES;

// The VM's class path holds only the host's JniManager double.
JNIEnv* startJvm() {
    return jvm_test::startJvm(kDoubles + "/host");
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

// What the test reads of the running game, on the game's own thread.
struct GameView {
    uint64_t frames = 0;
    bool fighting = false;
    std::vector<std::string> questions;  // the texts of the message boxes on the running scene
};

void collectQuestions(const engine::Node& node, std::vector<std::string>& out) {
    for (const auto& child : node.getChildren()) {
        if (std::string(child->typeName()) == "MessageBox") {
            const auto* box = static_cast<const ModalBox*>(child.get());
            out.push_back(box->getContentLabel() ? box->getContentLabel()->getString() : "");
        }
        collectQuestions(*child, out);
    }
}

// The game, started through SDL_main with SDL's dummy video and audio drivers (a window without a display),
// straight into a fight, on a data directory and log of its own.
class JniBridgeWithTheGame : public JniBridge {
  protected:
    void SetUp() override {
        JniBridge::SetUp();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = std::filesystem::temp_directory_path() / ("jni-game-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        args_ = {"tessarind",
                 "--fight",
                 "40001",
                 "--data-dir",
                 (dir_ / "data").string(),
                 "--assets",
                 TESSARIND_ASSETS_DIR,
                 "--log",
                 (dir_ / "game.log").string()};
        game_ = std::async(std::launch::async, [this] {
            std::vector<char*> argv;
            for (std::string& a : args_) argv.push_back(a.data());
            argv.push_back(nullptr);
            return SDL_main(static_cast<int>(args_.size()), argv.data());
        });
        // A game started after another one in this process first makes every instance anew, the director
        // among them, and a question posted before would be lost with the old director's tasks: nothing is
        // asked of the game before it has opened its log, which it does after that.
        testsupport::waitUntil([this] { return std::filesystem::exists(dir_ / "game.log"); },
                               testsupport::kGenerousWait, {}, std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(dir_ / "game.log")) << "the game never opened its log";
    }
    void TearDown() override {
        if (game_.valid()) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            while (game_.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                SDL_PushEvent(&quit);
            EXPECT_EQ(game_.get(), 0);
        }
        std::filesystem::remove_all(dir_);
        JniBridge::TearDown();
    }

    // The game's state at its next frame; nothing when no frame came within a minute.
    std::optional<GameView> look() {
        auto answer = std::make_shared<std::promise<GameView>>();
        std::future<GameView> view = answer->get_future();
        engine::Director::getInstance()->post([answer] {
            GameView v;
            engine::Director* director = engine::Director::getInstance();
            v.frames = director->getTotalFrames();
            v.fighting = FightManager::getInstance()->getIsFighting();
            if (engine::Scene* scene = director->getRunningScene()) collectQuestions(*scene, v.questions);
            answer->set_value(v);
        });
        if (view.wait_for(std::chrono::seconds(60)) != std::future_status::ready) return std::nullopt;
        return view.get();
    }
    // Looks at the game frame after frame until the condition holds (a minute at most).
    std::optional<GameView> lookUntil(const std::function<bool(const GameView&)>& holds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            std::optional<GameView> v = look();
            if (!v || holds(*v)) return v;
        }
        return std::nullopt;
    }
    // The game times the log gives for the line's text, in order.
    std::vector<std::string> loggedTimes(const std::string& text) const {
        std::ifstream in(dir_ / "game.log");
        std::vector<std::string> times;
        const std::regex line(text + " at game time ([0-9.]+) s");
        for (std::string l; std::getline(in, l);) {
            std::smatch m;
            if (std::regex_search(l, m, line)) times.push_back(m[1]);
        }
        return times;
    }
    void pushApplicationEvent(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::filesystem::path dir_;
    std::vector<std::string> args_;
    std::future<int> game_;
};

TEST_F(JniBridgeWithTheGame, TheExitQuestionAppearsOnTheRunningFight) {
    ASSERT_TRUE(lookUntil([](const GameView& v) { return v.fighting; })) << "the fight never started";
    // The host's thread, not the game's, sends the message, as the activity's UI thread does.
    jclass host = hostClass("com/korvane/tessarind/JniManager");
    Java_com_korvane_tessarind_JniManager_JniCallC(env_, host, env_->NewStringUTF("noticeExitGame"));
    std::optional<GameView> v = lookUntil([](const GameView& g) { return !g.questions.empty(); });
    ASSERT_TRUE(v) << "no exit question";
    EXPECT_EQ(v->questions, std::vector<std::string>{"是否退出游戏"});
    EXPECT_TRUE(v->fighting);
}

TEST_F(JniBridgeWithTheGame, ThePhonesBackKeyAsksTheSameQuestion) {
    ASSERT_TRUE(lookUntil([](const GameView& v) { return v.fighting; })) << "the fight never started";
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    back.key.keysym.sym = SDLK_AC_BACK;
    ASSERT_EQ(SDL_PushEvent(&back), 1) << SDL_GetError();
    std::optional<GameView> v = lookUntil([](const GameView& g) { return !g.questions.empty(); });
    ASSERT_TRUE(v) << "no exit question";
    EXPECT_EQ(v->questions, std::vector<std::string>{"是否退出游戏"});
}

TEST_F(JniBridgeWithTheGame, PauseAndResumeStopAndRestartTheFight) {
    ASSERT_TRUE(lookUntil([](const GameView& v) { return v.fighting; })) << "the fight never started";
    // The window's own start-up may have come and gone already; the pause is the next departure.
    const size_t before = loggedTimes("The window went to the background").size();
    pushApplicationEvent(SDL_APP_WILLENTERBACKGROUND);
    pushApplicationEvent(SDL_APP_DIDENTERBACKGROUND);
    testsupport::waitUntil([&] { return loggedTimes("The window went to the background").size() != before; },
                           testsupport::kGenerousWait, {}, std::chrono::milliseconds(20));
    ASSERT_EQ(loggedTimes("The window went to the background").size(), before + 1);

    // In the background the game runs no frame: a look waits for the resume.
    auto answer = std::async(std::launch::async, [this] { return look(); });
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    pushApplicationEvent(SDL_APP_WILLENTERFOREGROUND);
    pushApplicationEvent(SDL_APP_DIDENTERFOREGROUND);
    std::optional<GameView> first = answer.get();
    ASSERT_TRUE(first) << "the game did not come back";
    EXPECT_TRUE(first->fighting);
    // No game time passed while it was away, and the fight goes on afterwards.
    const std::vector<std::string> away = loggedTimes("The window went to the background");
    const std::vector<std::string> back = loggedTimes("The window came back to the foreground");
    ASSERT_EQ(back.size(), before + 1);
    EXPECT_EQ(back.back(), away.back());
    std::optional<GameView> later =
        lookUntil([&](const GameView& g) { return g.frames > first->frames + 10; });
    ASSERT_TRUE(later) << "the fight did not go on";
    EXPECT_TRUE(later->fighting);
}

}  // namespace
