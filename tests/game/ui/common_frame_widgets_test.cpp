// The common frame widgets: the gold and title plates read the player data when built and when told to
// refresh (and only then), with bars clamped to full; the framed background lays itself out around the window
// centre of its holder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/layer.h"
#include "engine/widgets/bitmap_label.h"
#include "game/data/title_rule.h"
#include "game/record/user_data.h"
#include "game/ui/common_bg.h"
#include "game/ui/common_money_bar.h"
#include "game/ui/common_title_bar.h"
#include "tests/game/screens/screens_test_support.h"

class FrameWidgetTest : public ScreenTest {
  protected:
    static UserData* user() { return UserData::getInstance(); }
};

TEST_F(FrameWidgetTest, TheGoldPlateShowsTheGoldWithABarFullFrom9999) {
    struct Case {
        int gold;
        float percentage;
    };
    for (Case c : {Case{0, 0}, Case{5000, 5000.0f / 9999 * 100}, Case{9999, 100}, Case{123456, 100}}) {
        SCOPED_TRACE(c.gold);
        user()->setCurrentMoney(c.gold);
        auto plate = CommonMoneyBar::create();
        ASSERT_NE(plate, nullptr);
        EXPECT_NEAR(plate->getBar()->getPercentage(), c.percentage, 1e-3);
        EXPECT_EQ(plate->getMoneyLabel()->getString(), std::to_string(c.gold));
    }
}

TEST_F(FrameWidgetTest, TheGoldPlateKeepsTheOldValueUntilItsHolderRefreshesIt) {
    user()->setCurrentMoney(300);
    auto plate = CommonMoneyBar::create();
    user()->setCurrentMoney(12000);
    EXPECT_EQ(plate->getMoneyLabel()->getString(), "300");
    plate->updateBar();
    EXPECT_EQ(plate->getMoneyLabel()->getString(), "12000");
    EXPECT_FLOAT_EQ(plate->getBar()->getPercentage(), 100);
}

TEST_F(FrameWidgetTest, TheTitlePlateShowsTheProgressTowardsTheNextTitleLevel) {
    TitleRule* titles = TitleRule::getInstance();
    const int next = titles->getTitleIntegralByTitleLevel(3);
    ASSERT_GT(next, 0);
    struct Case {
        int upgradeIntegral;
        float percentage;
    };
    for (Case c :
         {Case{0, 0}, Case{next / 2, static_cast<float>(next / 2) * 100.0f / static_cast<float>(next)},
          Case{next, 100}, Case{next * 3, 100}}) {
        SCOPED_TRACE(c.upgradeIntegral);
        user()->setTitleLevel(2);
        user()->setCurrentUpgradeIntegral(c.upgradeIntegral);
        auto plate = CommonTitleBar::create();
        ASSERT_NE(plate, nullptr);
        EXPECT_NEAR(plate->getBar()->getPercentage(), c.percentage, 1e-3);
        EXPECT_EQ(plate->getTitleLabel()->getString(), titles->getTitleNameByTitleLevel(2));
        EXPECT_EQ(plate->getLevelLabel()->getString(), "Lv2");
        EXPECT_EQ(plate->getEventNode(), plate->getBar());
    }
}

TEST_F(FrameWidgetTest, UpdatingTheTitlePlateRereadsLevelAndIntegral) {
    user()->setTitleLevel(1);
    user()->setCurrentUpgradeIntegral(0);
    auto plate = CommonTitleBar::create();
    // A level whose next requirement is zero shows a full bar rather than no number at all.
    user()->setTitleLevel(0);
    user()->setCurrentUpgradeIntegral(0);
    plate->updateBar();
    EXPECT_EQ(plate->getLevelLabel()->getString(), "Lv0");
    EXPECT_FLOAT_EQ(plate->getBar()->getPercentage(),
                    TitleRule::getInstance()->getTitleIntegralByTitleLevel(1) > 0 ? 0 : 100);
    user()->setTitleLevel(16);
    user()->setCurrentUpgradeIntegral(5);
    plate->updateBar();
    EXPECT_EQ(plate->getLevelLabel()->getString(), "Lv16");
    EXPECT_EQ(plate->getTitleLabel()->getString(), TitleRule::getInstance()->getTitleNameByTitleLevel(16));
    EXPECT_FLOAT_EQ(plate->getBar()->getPercentage(), 100)
        << "past the last level every integral fills the bar";
}

TEST_F(FrameWidgetTest, ThePlatesHangFromTheirLeftMiddle) {
    auto plate = CommonMoneyBar::create();
    plate->setPosition(100, 600);
    scene->addChild(plate);
    engine::Size fs = plate->getFrame()->getContentSize();
    engine::Rect frame = plate->getFrame()->boundingBox();
    EXPECT_EQ(frame.origin, engine::Vec2(0, -fs.height / 2));
    EXPECT_EQ(centreOf(plate->getBar()), engine::Vec2(100 + fs.width / 2, 600));
    EXPECT_EQ(centreOf(plate->getMoneyLabel()), engine::Vec2(100 + fs.width / 2, 600 - 8));
}

TEST_F(FrameWidgetTest, TheFramedBackgroundFillsTheWindowAroundItsHoldersCentre) {
    auto holder = engine::Layer::create();
    holder->setPosition(568, 320);
    scene->addChild(holder);
    auto bg = CommonBg::create("杀敌图鉴");
    ASSERT_NE(bg, nullptr);
    holder->addChild(bg);

    // The window corners in the frame's own space, then its children by where they land in the window.
    EXPECT_EQ(bg->convertToWorldSpace({0, 0}), engine::Vec2(0, 0));
    EXPECT_EQ(bg->convertToWorldSpace({1136, 640}), engine::Vec2(1136, 640));
    auto world = [&](engine::Node* n) {
        engine::Size s = n->getContentSize();
        engine::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    };
    const auto& kids = bg->getChildren();
    ASSERT_EQ(kids.size(), 11u);
    EXPECT_EQ(world(kids[0].get()), engine::Rect(0, 640 - 115, 1136, 115)) << "top band";
    EXPECT_EQ(world(kids[1].get()), engine::Rect(0, 0, 1136, 115)) << "bottom band";
    EXPECT_FLOAT_EQ(world(kids[2].get()).maxY(), 640) << "top border";
    EXPECT_FLOAT_EQ(world(kids[3].get()).minY(), 0) << "bottom border";
    EXPECT_NEAR(world(kids[4].get()).minX(), 0, 1e-3) << "left border, turned to face inwards";
    EXPECT_FLOAT_EQ(world(kids[5].get()).maxX(), 1136) << "right border";
    EXPECT_EQ(world(kids[6].get()), engine::Rect(7, 115, 1122, 410)) << "middle panel";
    EXPECT_EQ(centreOf(kids[9].get()), engine::Vec2(608, 560)) << "title plate";
    auto* title = dynamic_cast<engine::BitmapLabel*>(kids[10].get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "杀敌图鉴");
    EXPECT_EQ(centreOf(title), engine::Vec2(568, 560));
}
