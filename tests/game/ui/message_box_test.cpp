// The modal message and notice boxes: one box of each kind at a time, callbacks after the box has closed,
// null targets and selectors, modal touch handling, scene replacement, and the platform services' question
// and exit hooks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/layer.h"
#include "game/platform/jni_manager.h"
#include "game/platform/platform_ui.h"
#include "game/ui/button_utils.h"
#include "game/ui/message_box.h"
#include "game/ui/message_box_facade.h"
#include "game/ui/notice_box.h"
#include "game/ui/notice_box_facade.h"
#include "game/ui/platform_dialogs.h"
#include "game/ui/scene_manager.h"
#include "tests/game/screens/screens_test_support.h"

namespace {

// A caller that counts its callbacks; it can open a second box from inside the first one's callback.
struct Caller {
    int confirms = 0, cancels = 0;
    bool reopen = false;
    void onConfirm() {
        ++confirms;
        if (reopen)
            MessageBoxFacade::getInstance()->showMessageBox("again", this, &Caller::onConfirm, "是", "否",
                                                            nullptr);
    }
    void onCancel() { ++cancels; }
};

// A node target that counts into a number owned by the test, so the count survives the node.
struct NodeCaller : engine::Node {
    int* calls = nullptr;
    void onConfirm() { ++*calls; }
};

}  // namespace

class MessageBoxTest : public ScreenTest {
  protected:
    static MessageBoxFacade* messages() { return MessageBoxFacade::getInstance(); }
    static NoticeBoxFacade* notices() { return NoticeBoxFacade::getInstance(); }
    static std::vector<MessageBox*> messageBoxes() { return overlays<MessageBox>(); }
    static std::vector<NoticeBox*> noticeBoxes() { return overlays<NoticeBox>(); }
    void ask(const std::string& text = "是否退出游戏") {
        messages()->showMessageBox(text, &caller, &Caller::onConfirm, "确定", "取消", &Caller::onCancel);
    }
    Caller caller;
};

TEST_F(MessageBoxTest, ASecondRequestWhileABoxIsShownIsDroppedNotQueued) {
    ask("first");
    ask("second");
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0]->getContentLabel()->getString(), "first");
    EXPECT_EQ(messageBoxes()[0]->getZOrder(), SceneManager::getZOrderByType(Child_popup));
    EXPECT_TRUE(messages()->getIsShow());

    tap(centreOf(messageBoxes()[0]->getCancelButton()));
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_FALSE(messages()->getIsShow());
    EXPECT_EQ(caller.cancels, 1);
    EXPECT_EQ(caller.confirms, 0);

    // The dropped request never comes back; a new one shows.
    run(1);
    EXPECT_TRUE(messageBoxes().empty());
    ask("third");
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0]->getContentLabel()->getString(), "third");
}

TEST_F(MessageBoxTest, EachButtonCallsItsOwnSelectorOnceAfterTheBoxHasClosed) {
    struct Case {
        bool confirm;
        int confirms, cancels;
    };
    for (Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        caller = Caller{};
        ask();
        MessageBox* box = messageBoxes().at(0);
        tap(centreOf(c.confirm ? box->getConfirmButton() : box->getCancelButton()));
        EXPECT_EQ(caller.confirms, c.confirms);
        EXPECT_EQ(caller.cancels, c.cancels);
        EXPECT_TRUE(messageBoxes().empty());
    }
}

TEST_F(MessageBoxTest, ACallbackMayOpenTheNextBoxOfTheSameKindAtOnce) {
    caller.reopen = true;
    ask("first");
    tap(centreOf(messageBoxes().at(0)->getConfirmButton()));
    EXPECT_EQ(caller.confirms, 1);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0]->getContentLabel()->getString(), "again");
    EXPECT_TRUE(messages()->getIsShow());
}

TEST_F(MessageBoxTest, NullTargetsAndSelectorsOnlyCloseTheBox) {
    messages()->showMessageBox("no target", static_cast<Caller*>(nullptr), &Caller::onConfirm, "确定", "取消",
                               &Caller::onCancel);
    tap(centreOf(messageBoxes().at(0)->getConfirmButton()));
    EXPECT_TRUE(messageBoxes().empty());

    messages()->showMessageBox("confirm only", &caller, &Caller::onConfirm, "确定", "取消", nullptr);
    tap(centreOf(messageBoxes().at(0)->getCancelButton()));
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(caller.confirms + caller.cancels, 0);

    notices()->showNoticeBox("元宝不足", BoxSelector(), "确定");
    tap(centreOf(noticeBoxes().at(0)->getButton()));
    EXPECT_TRUE(noticeBoxes().empty());
    EXPECT_FALSE(notices()->getIsShow());
}

TEST_F(MessageBoxTest, ANodeTargetThatHasGoneIsNotCalled) {
    int calls = 0;
    auto target = engine::Node::make<NodeCaller>();
    target->calls = &calls;
    scene->addChild(target);
    messages()->showMessageBox("gone", target.get(), &NodeCaller::onConfirm, "确定", "取消", nullptr);
    target->removeFromParent();
    target.reset();
    tap(centreOf(messageBoxes().at(0)->getConfirmButton()));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(MessageBoxTest, AMessageBoxAndANoticeBoxStandTogetherTheLaterOnTop) {
    ask();
    notices()->showNoticeBox("元宝不足", notices(), nullptr, "确定");
    notices()->showNoticeBox("second notice", notices(), nullptr, "确定");
    ASSERT_EQ(messageBoxes().size(), 1u);
    ASSERT_EQ(noticeBoxes().size(), 1u);
    const auto& drawn = scene->sortedChildren();
    auto at = [&](engine::Node* n) {
        return std::find_if(drawn.begin(), drawn.end(), [n](const auto& c) { return c.get() == n; }) -
               drawn.begin();
    };
    EXPECT_LT(at(messageBoxes()[0]), at(noticeBoxes()[0]));

    // The notice on top takes the touch on its button; the question stays.
    tap(centreOf(noticeBoxes()[0]->getButton()));
    EXPECT_TRUE(noticeBoxes().empty());
    EXPECT_EQ(messageBoxes().size(), 1u);
}

TEST_F(MessageBoxTest, TouchesOutsideTheButtonsNeverReachTheScreenBeneath) {
    // A priority-0 button and a standard layer of the screen below, both registered before the box.
    int below = 0, layerTouches = 0;
    auto button = ButtonUtils::getInstance()->createButton("common_redBtn_1.png", {300, 300}, "under", 22,
                                                           {255, 255, 255});
    button->setPosition(568, 320);
    button->addHandler(engine::ControlEvent::TouchDown,
                       [&](engine::Control*, engine::ControlEvent) { ++below; });
    scene->addChild(button);
    struct Plain : engine::Layer {
        int* touches = nullptr;
        void onTouchesBegan(const std::vector<engine::Touch*>&) override { ++*touches; }
    };
    auto layer = engine::Node::make<Plain>();
    layer->touches = &layerTouches;
    layer->setTouchEnabled(true);
    scene->addChild(layer);

    ask();
    for (engine::Vec2 p : {engine::Vec2(568, 320), engine::Vec2(5, 5), engine::Vec2(1130, 630)}) tap(p);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(layerTouches, 0);
    EXPECT_EQ(messageBoxes().size(), 1u);

    tap(centreOf(messageBoxes()[0]->getConfirmButton()));
    EXPECT_EQ(caller.confirms, 1);
    tap({568, 320});
    EXPECT_EQ(below, 1);
}

TEST_F(MessageBoxTest, ReplacingTheSceneClearsTheFlagsSoTheNextScreenCanAsk) {
    ask();
    notices()->showNoticeBox("notice", BoxSelector(), "确定");
    scene = newScene();
    EXPECT_FALSE(messages()->getIsShow());
    EXPECT_FALSE(notices()->getIsShow());
    ask("on the new screen");
    notices()->showNoticeBox("notice again", BoxSelector(), "确定");
    EXPECT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(noticeBoxes().size(), 1u);
    EXPECT_EQ(caller.confirms + caller.cancels, 0);
}

TEST_F(MessageBoxTest, WithoutARunningSceneNothingShowsAndTheFlagStaysClear) {
    director()->reset();
    ask();
    notices()->showNoticeBox("notice", BoxSelector(), "确定");
    EXPECT_FALSE(messages()->getIsShow());
    EXPECT_FALSE(notices()->getIsShow());
    scene = newScene();
    ask();
    EXPECT_EQ(messageBoxes().size(), 1u);
}

TEST_F(MessageBoxTest, TheClockNoticeQuitButtonEndsTheGame) {
    notices()->showNoticeBox(
        "游戏检测到当前系统时间和上次登陆游戏时间不符，请将系统时间修改回上次登录游戏时间", notices(),
        &NoticeBoxFacade::exitGame, "退出游戏");
    NoticeBox* box = noticeBoxes().at(0);
    EXPECT_EQ(box->getButton()->getTitleForState(engine::Control::State::Normal), "退出游戏");
    EXPECT_FALSE(director()->isEndRequested());
    tap(centreOf(box->getButton()));
    EXPECT_TRUE(director()->isEndRequested());
}

TEST_F(MessageBoxTest, TheHostsExitMessageAsksAndConfirmingEndsTheGame) {
    PlatformDialogs::install();
    JniManager::getInstance()->handleHostMessage("noticeExitGame");
    JniManager::getInstance()->handleHostMessage("noticeExitGame");
    ASSERT_EQ(messageBoxes().size(), 1u);
    MessageBox* box = messageBoxes()[0];
    EXPECT_EQ(box->getContentLabel()->getString(), "是否退出游戏");
    EXPECT_EQ(box->getConfirmButton()->getTitleForState(engine::Control::State::Normal), "确定");
    EXPECT_EQ(box->getCancelButton()->getTitleForState(engine::Control::State::Normal), "取消");

    tap(centreOf(box->getCancelButton()));
    EXPECT_FALSE(director()->isEndRequested());
    JniManager::getInstance()->handleHostMessage("noticeExitGame");
    tap(centreOf(messageBoxes().at(0)->getConfirmButton()));
    EXPECT_TRUE(director()->isEndRequested());
}

TEST_F(MessageBoxTest, TheBoxIsLaidOutAroundTheWindowCentre) {
    ask("layout");
    MessageBox* box = messageBoxes().at(0);
    engine::Sprite* bg = box->getBackground();
    engine::Size s = bg->getContentSize();
    EXPECT_EQ(s, engine::Size(451, 305));
    EXPECT_EQ(centreOf(bg), engine::Vec2(568, 320));
    EXPECT_EQ(centreOf(box->getConfirmButton()),
              engine::Vec2(568 - s.width / 2 + s.width / 3 - 20, 320 - s.height / 2 + 60));
    EXPECT_EQ(centreOf(box->getCancelButton()),
              engine::Vec2(568 - s.width / 2 + 2 * s.width / 3 + 20, 320 - s.height / 2 + 60));
    EXPECT_EQ(box->getConfirmButton()->getPreferredSize(), engine::Size(140, 55));
    EXPECT_EQ(box->getContentLabel()->getDimensions(), engine::Size(s.width - 80, 180));
    EXPECT_EQ(box->getContentLabel()->getColor(), (engine::Color3B{0, 0, 0}));
}
