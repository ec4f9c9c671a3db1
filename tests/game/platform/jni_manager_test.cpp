// JniManager and NetStateManager over a recording host bridge: results, the found / not found / finished log
// lines, and the host's "noticeExitGame" message, which asks the exit question.
#include "game/platform/jni_manager.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "game/platform/net_state_manager.h"
#include "tests/game/platform/platform_test_support.h"

namespace {
using platform_test::LogCapture;
using platform_test::RecordingHostBridge;
using platform_test::UiRecorder;

class JniManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { HostBridge::install(host_); }
    void TearDown() override { HostBridge::install(nullptr); }
    std::shared_ptr<RecordingHostBridge> host_ = std::make_shared<RecordingHostBridge>();
};

TEST_F(JniManagerTest, HostMethodsAnswerAndLog) {
    host_->add(JniManager::kGetVersion, {"1.0.2", 0});
    host_->add(JniManager::kIsOpenNetwork, {"", 1});
    host_->add(JniManager::kStartUpdateNewVersion);
    LogCapture log;
    JniManager* jni = JniManager::getInstance();

    EXPECT_EQ(jni->jniGetVersion(), "1.0.2");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"jni:此函数存在", "jni-java函数执行完毕"}));
    log.lines.clear();
    EXPECT_EQ(jni->jniGetNetState(), 1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"jni:此函数存在"});  // no "finished" line for the net state
    log.lines.clear();
    jni->jniUpdateNewVersion();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"jni:此函数存在", "jni-java函数执行完毕"}));
    EXPECT_EQ(host_->calls,
              (std::vector<std::string>{"getVersion", "isOpenNetwork", "StartUpdateNewVersion"}));
}

TEST_F(JniManagerTest, AHostWithoutTheMethodsGivesTheFailureResults) {
    LogCapture log;
    JniManager* jni = JniManager::getInstance();
    EXPECT_EQ(jni->jniGetVersion(), "");
    EXPECT_EQ(jni->jniGetNetState(), 0);
    jni->jniUpdateNewVersion();
    EXPECT_FALSE(NetStateManager::getInstance()->getNetState());
    EXPECT_EQ(log.count("jni:此函数不存在"), 4u);
    EXPECT_EQ(log.count("jni-java函数执行完毕"), 0u);
    EXPECT_TRUE(host_->calls.empty());
}

TEST_F(JniManagerTest, OnlyNetStateOneMeansANetwork) {
    for (auto [state, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        host_->add(JniManager::kIsOpenNetwork, {"", state});
        EXPECT_EQ(NetStateManager::getInstance()->getNetState(), expected) << state;
    }
}

TEST_F(JniManagerTest, ExitMessageAsksTheExitQuestionEachTime) {
    UiRecorder ui;
    LogCapture log;
    JniManager::getInstance()->handleHostMessage("noticeExitGame");
    JniManager::getInstance()->handleHostMessage("noticeExitGame");
    ASSERT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(ui.questions[0].content, "是否退出游戏");
    EXPECT_EQ(ui.questions[0].confirmTitle, "确定");
    EXPECT_EQ(ui.questions[0].cancelTitle, "取消");
    EXPECT_EQ(log.count("jni-c++函数执行完毕:noticeExitGame"), 2u);

    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    ui.questions[0].onConfirm();  // "确定" ends the application
    EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());
}

TEST_F(JniManagerTest, OtherMessagesAreLoggedAndIgnored) {
    UiRecorder ui;
    LogCapture log;
    for (const char* message : {"noticeexitgame", "", "noticeExitGame "}) {
        JniManager::getInstance()->handleHostMessage(message);
        EXPECT_EQ(log.count(std::string("jni-c++函数执行完毕:") + message), 1u) << message;
    }
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
}

TEST_F(JniManagerTest, ExitActionCanBeReplaced) {
    UiRecorder ui;
    int exits = 0;
    PlatformUi::getInstance()->setExitAction([&] { ++exits; });
    JniManager::getInstance()->handleHostMessage("noticeExitGame");
    ASSERT_EQ(ui.questions.size(), 1u);
    ui.questions[0].onConfirm();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    PlatformUi::getInstance()->setExitAction(nullptr);
}

}  // namespace
