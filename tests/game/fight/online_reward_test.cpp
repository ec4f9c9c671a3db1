// The online-reward chest: claimable at once for a player who never claimed, the countdown after a claim, the
// day's last claim, the day change, the separators of the claims bar, and nothing already credited lost when
// the fight is closed in the middle of the lottery or a task.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/widgets/bitmap_label.h"
#include "game/data/notification_names.h"
#include "game/data/system_config_rule.h"
#include "game/fight/boss_lottery.h"
#include "game/fight/boss_lottery_facade.h"
#include "game/fight/task_facade.h"
#include "game/record/time_manager.h"
#include "game/ui/tips_manager.h"
#include "tests/game/fight/hud_fight_test_support.h"

class OnlineRewardTest : public HudFightTest {
  protected:
    // Midday, so that an hour either way stays on the same calendar day in any time zone near UTC.
    static constexpr int64_t kNoon = 1767268800;

    OnlineReward* openChest() {
        clock->set({kNoon, 0});
        FightUI* ui = openHud(1000);
        clearField();
        return ui->getOnlineReward();
    }
    void tapChest(OnlineReward* chest) { tap(windowPoint(chest->getFrame())); }
    static int64_t nowMs() { return TimeManager::getInstance()->getSystemTimeM(); }
};

TEST_F(OnlineRewardTest, AFirstClaimNeedsNoWaitAndStartsTheCountdown) {
    OnlineReward* chest = openChest();
    ASSERT_EQ(chest->getWait(), 600);
    EXPECT_TRUE(chest->isReady());
    EXPECT_EQ(chest->getLabel()->getString(), OnlineReward::kClaimText);
    EXPECT_EQ(chest->getLabel()->getColor(), OnlineReward::kGreen);
    // A ready chest pulses to be noticed.
    EXPECT_TRUE(chest->isInviting());
    run(OnlineReward::kPulseSeconds / 2);
    EXPECT_GT(chest->getFrame()->getScale(), 1.01f);

    const int moneyPosts = posts[notification::kUpdateMoney];
    tapChest(chest);
    EXPECT_EQ(user()->getCurrentMoney(), 1000 + chest->getReward());
    EXPECT_EQ(user()->getReceiveOnlineRewardTimes(), 1);
    EXPECT_EQ(user()->getLastReceiveOnlineRewardTime(), nowMs());
    EXPECT_GT(posts[notification::kUpdateMoney], moneyPosts);
    EXPECT_FALSE(chest->isReady());
    EXPECT_EQ(chest->getLabel()->getString(), "10:00");
    EXPECT_EQ(chest->getLabel()->getColor(), OnlineReward::kRed);
    EXPECT_FALSE(chest->isInviting());
    EXPECT_EQ(chest->getFrame()->getScale(), 1.0f);
    EXPECT_NEAR(chest->getClaimsBar()->getPercentage(), 100.0f / static_cast<float>(chest->getClaimsPerDay()),
                1e-3);

    run(1);
    EXPECT_EQ(chest->getLabel()->getString(), "09:59");

    // A tap while waiting claims nothing and explains.
    const int gold = user()->getCurrentMoney();
    tapChest(chest);
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    EXPECT_EQ(user()->getReceiveOnlineRewardTimes(), 1);
    EXPECT_TRUE(TipsManager::getInstance()->isShowing());

    run(600);
    EXPECT_TRUE(chest->isReady());
    EXPECT_EQ(chest->getLabel()->getString(), OnlineReward::kClaimText);
}

// The window rectangle of what a node draws (its rim included), for a node neither rotated nor skewed.
template <typename L>
engine::Rect drawnRect(const L& label) {
    const engine::Rect local = label.textBounds();
    const engine::Vec2 a = label.convertToWorldSpace(local.origin);
    const engine::Vec2 b = label.convertToWorldSpace({local.maxX(), local.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Every bitmap label under node, at any depth.
void collectBitmapLabels(const engine::Node& node, std::vector<engine::BitmapLabel*>& found) {
    for (const auto& child : node.getChildren()) {
        if (auto* label = dynamic_cast<engine::BitmapLabel*>(child.get())) found.push_back(label);
        collectBitmapLabels(*child, found);
    }
}

TEST_F(OnlineRewardTest, TheClaimedGoldRisesBesideTheChestAndNeverCrossesTheTitleBarsText) {
    clock->set({kNoon, 0});
    FightUI* ui = openHud(1000);
    ASSERT_NE(ui, nullptr);
    clearField();
    OnlineReward* chest = ui->getOnlineReward();
    const engine::Rect title = drawnRect(*ui->getTitleBar()->getTitleLabel());
    const engine::Rect level = drawnRect(*ui->getTitleBar()->getLevelLabel());
    tapChest(chest);
    const std::string text = "+" + std::to_string(chest->getReward());
    int framesSeen = 0;
    for (int frame = 0; frame < 150; ++frame) {
        std::vector<engine::BitmapLabel*> labels;
        collectBitmapLabels(*director()->getRunningScene(), labels);
        for (engine::BitmapLabel* label : labels) {
            if (label->getString() != text || label->getOpacity() == 0) continue;
            ++framesSeen;
            const engine::Rect drawn = drawnRect(*label);
            EXPECT_FALSE(drawn.intersectsRect(title)) << "frame " << frame << " over the title";
            EXPECT_FALSE(drawn.intersectsRect(level)) << "frame " << frame << " over the level";
            EXPECT_LE(drawn.maxY(), director()->getWinSize().height) << "frame " << frame;
        }
        director()->step(kFrame);
    }
    EXPECT_GT(framesSeen, 30) << "the reward's label was shown";
}

TEST_F(OnlineRewardTest, TheLastClaimOfTheDayEndsItUntilTheDayChanges) {
    OnlineReward* chest = openChest();
    const int perDay = chest->getClaimsPerDay();
    ASSERT_GT(perDay, 1);
    user()->setReceiveOnlineRewardTimes(perDay - 1);
    user()->setLastReceiveOnlineRewardTime(nowMs() - 601 * 1000);
    chest->updateTime();
    ASSERT_TRUE(chest->isReady());
    tapChest(chest);
    EXPECT_EQ(chest->getLabel()->getString(), OnlineReward::kDoneText);
    EXPECT_EQ(chest->getLabel()->getColor(), OnlineReward::kRed);
    EXPECT_FLOAT_EQ(chest->getClaimsBar()->getPercentage(), 100);

    const int gold = user()->getCurrentMoney();
    clock->advance(700);
    chest->updateTime();
    tapChest(chest);
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    EXPECT_TRUE(TipsManager::getInstance()->isShowing());
    EXPECT_EQ(chest->getLabel()->getString(), OnlineReward::kDoneText);

    // The next day the bar empties and, the wait being long over, a claim is possible.
    clock->advance(24 * 3600);
    run(1);
    EXPECT_EQ(user()->getReceiveOnlineRewardTimes(), 0);
    EXPECT_FLOAT_EQ(chest->getClaimsBar()->getPercentage(), 0);
    EXPECT_TRUE(chest->isReady());
    EXPECT_EQ(chest->getLabel()->getString(), OnlineReward::kClaimText);
}

// The clock ran ahead, a claim was made, the clock was put right: the claim counts as made now, so the wait
// is one wait (not thirty days with the days dropped from the label), and a day's last claim ends only that
// day.
TEST_F(OnlineRewardTest, AClaimStampedAheadOfTheClockCountsAsMadeNow) {
    testsupport::LogCapture quiet;
    OnlineReward* chest = openChest();
    const int perDay = chest->getClaimsPerDay();
    const int64_t ahead = nowMs() + 30LL * 24 * 3600 * 1000 + 4 * 1000;
    for (int claims : {1, perDay}) {
        SCOPED_TRACE(claims);
        user()->setReceiveOnlineRewardTimes(claims);
        user()->setLastReceiveOnlineRewardTime(ahead);
        chest->updateTime();
        EXPECT_EQ(user()->getLastReceiveOnlineRewardTime(), nowMs());
        EXPECT_FALSE(chest->isReady());
        EXPECT_EQ(chest->getLabel()->getString(), claims < perDay ? "10:00" : OnlineReward::kDoneText);
    }
    // The day's claims made, the next calendar day opens the chest again.
    clock->advance(24 * 3600);
    run(1);
    EXPECT_EQ(user()->getReceiveOnlineRewardTimes(), 0);
    EXPECT_TRUE(chest->isReady());
}

TEST_F(OnlineRewardTest, SeparatorsDivideTheBarByTheClaimsPerDay) {
    OnlineReward* chest = openChest();
    const int perDay = chest->getClaimsPerDay();
    std::vector<float> xs;
    for (const auto& child : chest->getFrame()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && child.get() != chest->getClaimsBar() && child->getPositionY() == 10)
            xs.push_back(child->getPositionX());
    }
    ASSERT_EQ(static_cast<int>(xs.size()), perDay - 1);
    for (int i = 1; i < perDay; ++i)
        EXPECT_FLOAT_EQ(xs[static_cast<size_t>(i - 1)], static_cast<float>((90 / perDay) * i + 8));
}

TEST_F(OnlineRewardTest, ClosingMidLotteryOrMidTaskKeepsWhatWasCredited) {
    OnlineReward* chest = openChest();
    tapChest(chest);
    fight()->addMoney(40, GoldFlow::falls);
    BossLotteryFacade::getInstance()->open();
    TaskFacade::getInstance()->taskHandler();
    director()->step(kFrame);
    ASSERT_EQ(overlays<BossLottery>().size(), 1u);
    const int gold = user()->getCurrentMoney();
    const int claims = user()->getReceiveOnlineRewardTimes();
    const int64_t last = user()->getLastReceiveOnlineRewardTime();

    // The window closes: the host drops the scene at once.
    director()->reset();
    user()->reloadData();
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    EXPECT_EQ(user()->getReceiveOnlineRewardTimes(), claims);
    EXPECT_EQ(user()->getLastReceiveOnlineRewardTime(), last);
}
