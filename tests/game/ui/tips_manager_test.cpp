// Tip bubbles and banner notices: one tip at a time with its 2-second life, placement against the window's
// edges, a tip whose scene goes away, and banners that slide in, rest on their position and remove
// themselves.
#include <gtest/gtest.h>

#include <memory>

#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/sprite.h"
#include "game/ui/common_tips.h"
#include "game/ui/notice_manager.h"
#include "game/ui/scene_manager.h"
#include "game/ui/tips_manager.h"
#include "tests/game/screens/screens_test_support.h"

class TipsTest : public ScreenTest {
  protected:
    static TipsManager* tips() { return TipsManager::getInstance(); }
    static std::vector<CommonTips*> bubbles() { return overlays<CommonTips>(); }
    // A coordinate cut to whole points toward zero, as the manager places the bubble.
    static float whole(float v) { return static_cast<float>(static_cast<int>(v)); }
};

TEST_F(TipsTest, ATipRequestedWhileOneShowsIsDroppedAndANewOneShowsAfterIt) {
    tips()->showTips("倒计时结束时将会出现将领", {300, 200});
    tips()->showTips("倒计时结束后可领取奖励", {600, 200});
    ASSERT_EQ(bubbles().size(), 1u);
    CommonTips* first = bubbles()[0];
    EXPECT_EQ(first->getLabel()->getString(), "倒计时结束时将会出现将领");
    EXPECT_EQ(first->getZOrder(), SceneManager::getZOrderByType(Child_tips));

    // Popped in after 0.3 s, still up until the timer fires at 2 s.
    run(0.5f);
    EXPECT_FLOAT_EQ(first->getScale(), 1.0f);
    run(1.4f);
    tips()->showTips("still dropped", {600, 200});
    EXPECT_EQ(bubbles().size(), 1u);
    EXPECT_TRUE(tips()->isShowing());

    // The timer fires once: the flag clears at once, the bubble pops out and removes itself 0.3 s later.
    run(0.2f);
    EXPECT_FALSE(tips()->isShowing());
    EXPECT_EQ(tips()->getCurrentTips(), nullptr);
    run(0.35f);
    EXPECT_TRUE(bubbles().empty());

    tips()->showTips("聚宝盆存满时，击杀本场景所有将领就能得到奖励", {600, 200});
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(bubbles()[0]->getLabel()->getString(), "聚宝盆存满时，击杀本场景所有将领就能得到奖励");
    run(5);
    EXPECT_TRUE(bubbles().empty());
}

TEST_F(TipsTest, TheBubbleFitsItsWrappedTextWithAMargin) {
    auto bubble = CommonTips::create("升级能开启高倍场景和连招(连招越多，消耗越大，得到的奖励也越高)");
    ASSERT_NE(bubble, nullptr);
    engine::Size text = bubble->getLabel()->getContentSize();
    EXPECT_FLOAT_EQ(text.width, 300);
    EXPECT_GT(text.height, 24 * 2) << "the long text wraps over several lines";
    EXPECT_EQ(bubble->getContentSize(), engine::Size(text.width + 20, text.height + 20));
    EXPECT_EQ(bubble->getBackground()->getPreferredSize(), bubble->getContentSize());

    float oneLineHeight = CommonTips::create("短")->getContentSize().height;
    bubble->setString("短");
    EXPECT_FLOAT_EQ(bubble->getContentSize().height, oneLineHeight);
    EXPECT_EQ(bubble->getBackground()->getPosition(),
              engine::Vec2(bubble->getContentSize().width / 2, oneLineHeight / 2));
    EXPECT_EQ(bubble->getLabel()->getPosition(), bubble->getBackground()->getPosition());
}

TEST_F(TipsTest, TheBubbleStandsAboveThePointOrBelowItNearTheTopAndStaysInsideTheWindow) {
    struct Case {
        const char* what;
        float winWidth;
        engine::Vec2 point;
        // Expected centre as a function of the bubble's size.
        std::function<engine::Vec2(float w, float h, float W)> expected;
    };
    const Case cases[] = {
        {"middle: above",
         1136,
         {568, 200},
         [](float, float h, float) { return engine::Vec2(568, whole(200 + h / 2 + 50)); }},
        {"near the top: below",
         1136,
         {568, 600},
         [](float, float h, float) { return engine::Vec2(568, whole(600 - h / 2 - 50)); }},
        {"left edge",
         1136,
         {10, 200},
         [](float w, float h, float) { return engine::Vec2(whole(w / 2), whole(200 + h / 2 + 50)); }},
        {"right edge",
         1136,
         {1130, 200},
         [](float w, float h, float W) { return engine::Vec2(whole(W - w / 2), whole(200 + h / 2 + 50)); }},
        {"wider than the window: right edge on the window's",
         200,
         {100, 200},
         [](float w, float h, float W) { return engine::Vec2(whole(W - w / 2), whole(200 + h / 2 + 50)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director()->reset();
        director()->setDesignResolutionSize({c.winWidth, 640});
        scene = newScene();
        tips()->hideHandler();
        tips()->showTips("击杀技能兵能获得怒气，怒气存满时，点击这里就可以释放技能", c.point);
        CommonTips* bubble = tips()->getCurrentTips();
        ASSERT_NE(bubble, nullptr);
        engine::Size s = bubble->getContentSize();
        EXPECT_EQ(bubble->getPosition(), c.expected(s.width, s.height, c.winWidth));
        EXPECT_EQ(tips()->getTipsPosition(c.point), bubble->getPosition());
    }
}

TEST_F(TipsTest, ATipWhoseSceneIsReplacedIsOnlyForgottenWhenItsTimerFires) {
    tips()->showTips("倒计时结束后可领取奖励", {300, 200});
    std::weak_ptr<engine::Node> bubble = tips()->getCurrentTips()->weak_from_this();
    scene = newScene();
    ASSERT_FALSE(bubble.expired()) << "the manager keeps the bubble until its timer";
    EXPECT_FALSE(bubble.lock()->isRunning());
    tips()->showTips("dropped on the new screen", {300, 200});
    EXPECT_TRUE(bubbles().empty());

    run(2.1f);
    EXPECT_FALSE(tips()->isShowing());
    EXPECT_TRUE(bubble.expired());
    tips()->showTips("shown again", {300, 200});
    EXPECT_EQ(bubbles().size(), 1u);
}

class NoticeTest : public ScreenTest {};

TEST_F(NoticeTest, TwoBannersInQuickSuccessionBothRunAndEachRemovesItself) {
    NoticeManager* notices = NoticeManager::getInstance();
    const engine::Vec2 position(568, 500), offset(-50, -6);
    notices->showNotice(position, 3, "fightImg/bossNoticeBg.png", "font/font_common.fnt", "征战部队出现",
                        offset);
    run(0.5f);
    notices->showNotice(position, 1, "fightImg/skillBg.png", "font/font_skillName.fnt", "巡逻部队出现",
                        offset);
    auto banners = overlays<engine::Sprite>();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[1]->getPosition(), engine::Vec2(-200, position.y - offset.y))
        << "starts off the left edge";
    EXPECT_EQ(banners[0]->getZOrder(), SceneManager::getZOrderByType(Child_popup));

    // At rest the caption's centre lies on the requested position; the plate 50 to the right and 6 above it.
    run(0.2f);
    for (engine::Sprite* plate : banners) {
        EXPECT_EQ(plate->getPosition(), position - offset);
        auto* caption = dynamic_cast<engine::BitmapLabel*>(plate->getChildren().at(0).get());
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(centreOf(caption), position);
    }
    EXPECT_EQ(dynamic_cast<engine::BitmapLabel*>(banners[0]->getChildren()[0].get())->getString(),
              "征战部队出现");

    // The second lives 1.2 s from its start, the first 3.2 s.
    run(1.2f);
    ASSERT_EQ(overlays<engine::Sprite>().size(), 1u);
    EXPECT_EQ(overlays<engine::Sprite>()[0], banners[0]);
    run(1.4f);
    EXPECT_TRUE(overlays<engine::Sprite>().empty());
}

TEST_F(NoticeTest, ABuiltNodeLeavesPastTheRightEdge) {
    auto node = engine::Node::create();
    std::weak_ptr<engine::Node> weak = node;
    NoticeManager::getInstance()->showNotice({400, 300}, node, 0.5f);
    node.reset();
    run(0.65f);
    ASSERT_FALSE(weak.expired());
    EXPECT_GT(weak.lock()->getPositionX(), 400);
    EXPECT_FLOAT_EQ(weak.lock()->getPositionY(), 300);
    run(0.1f);
    EXPECT_TRUE(weak.expired());
}
