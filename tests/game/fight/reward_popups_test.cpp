// The reward pop-ups: the big win shows an amount and goes, the treasure bowl pays the payout of the bowl in
// force when the last general falls, the level-up pays at once and announces the battlefield the new title
// opens, and the new-battlefield plate glides in and goes.
#include <gtest/gtest.h>

#include "engine/widgets/bitmap_label.h"
#include "game/data/notification_names.h"
#include "game/data/system_config_rule.h"
#include "game/data/title_rule.h"
#include "game/fight/gain_gold.h"
#include "game/fight/gain_gold_facade.h"
#include "game/fight/gold_pot.h"
#include "game/fight/level_up.h"
#include "game/fight/level_up_facade.h"
#include "game/fight/new_chapter_open.h"
#include "tests/game/fight/fight_scene_test_support.h"

namespace {

// The lowest integral that reaches the title level.
int integralOfLevel(int level) {
    // The rule gives the points of each level by itself, so the total for level 3 is the figures
    // of levels 1, 2 and 3 added up; a level below 1 gives 0.
    int sum = 0;
    for (int l = 1; l <= level; ++l) sum += TitleRule::getInstance()->getTitleIntegralByTitleLevel(l);
    return sum;
}

}  // namespace

// The amount is handed in by the caller and must only be displayed, so the gold is read before the
// call and compared once the pop-up has gone.
TEST_F(FightSceneTest, BigWinShowsTheAmountPopsInAndGoes) {
    open();
    const int gold = user()->getCurrentMoney();
    GainGoldFacade::getInstance()->showGainGold(160);
    auto shown = overlays<GainGold>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->getZOrder(), 104);
    EXPECT_EQ(shown.front()->getPosition(), engine::Vec2(568, 320));
    // Read before a frame has run, so this is the scale the pop-in starts from.
    EXPECT_FLOAT_EQ(shown.front()->getScale(), 0.2f);
    bool amount = false;
    // The labels sit two levels down, under the pop-up's first child. The last bitmap label found
    // there is the one that must carry the amount.
    for (const auto& child : shown.front()->getChildren().front()->getChildren()) {
        if (auto* label = dynamic_cast<engine::BitmapLabel*>(child.get()))
            amount = label->getString() == "160";
    }
    EXPECT_TRUE(amount);
    run(2.35f);
    EXPECT_TRUE(overlays<GainGold>().empty());
    EXPECT_EQ(user()->getCurrentMoney(), gold) << "the pop-up pays nothing";
}

// Runs both sides of the threshold: a bowl holding exactly its cost pays out and empties, a bowl
// one gold short keeps what it holds and pays nothing.
TEST_F(FightSceneTest, LastGeneralWithAFullBowlPaysTheBowlInForce) {
    struct Case {
        bool full;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.full);
        open(1000);
        clearField();
        SystemConfigRule* config = SystemConfigRule::getInstance();
        user()->setPotGold(config->getCurrentTreasureBowlGoldCost() - (c.full ? 0 : 1));
        // Read before the general falls. The fall raises the count of finished groups, and the
        // payment must match the bowl that was in force up to then.
        const int winnings = config->getCurrentTreasureBowlWinnings();
        const int times = user()->getFinishChapterTimes();
        const int gold = user()->getCurrentMoney();
        // Cleared here so that the posts counted below come from the fall alone.
        posts.clear();

        const int last = fight()->getCurrentBossVector().back();
        npcs()->createRandomNpc(last, true);
        NPC* general = npcs()->getAllNpc().back().get();
        general->stopMove();
        general->playHurt(true);
        int paid = 0;
        // Steps single frames to catch the gold at its first rise once the field is empty, before
        // later bookings can mix in. With a full bowl the loop ends at that payment; otherwise it
        // uses all 60 frames and paid stays 0.
        for (int frame = 0; frame < 60 && !paid; ++frame) {
            director()->step(kFrame);
            if (!npcs()->getAllNpc().empty()) continue;
            paid = user()->getCurrentMoney() - gold;  // the fall, before the 0.1 s booking
        }
        EXPECT_EQ(user()->getFinishChapterTimes(), times + 1);
        EXPECT_EQ(overlays<GoldPot>().size(), c.full ? 1u : 0u);
        if (c.full) {
            EXPECT_EQ(paid, winnings);
            EXPECT_EQ(user()->getPotGold(), 0);
            EXPECT_GE(posts[notification::kUpdatePot], 2) << "the bowl emptied, then the group finished";
        } else {
            EXPECT_EQ(paid, 0);
            EXPECT_GT(user()->getPotGold(), 0);
        }
        run(2.5f);
        EXPECT_TRUE(overlays<GoldPot>().empty());
    }
}

TEST_F(FightSceneTest, LevelUpPaysAtOnceAndAnnouncesTheBattlefieldItOpens) {
    struct Case {
        int level;
        int battlefield;  // 0: no battlefield needs the level
    };
    for (const Case c : {Case{3, 40002}, Case{2, 0}}) {
        SCOPED_TRACE(c.level);
        open();
        // Puts the player exactly on the level's threshold; the assertion after it proves that the
        // helper's sum really lands on that level.
        user()->setCurrentIntegral(integralOfLevel(c.level));
        ASSERT_EQ(user()->getTitleLevel(), c.level);
        const int gold = user()->getCurrentMoney();
        posts.clear();
        LevelUpFacade::getInstance()->showLevelUp(c.level);
        const int reward = TitleRule::getInstance()->getTitleUpgradeReward(c.level);
        EXPECT_GT(reward, 0);
        EXPECT_EQ(user()->getCurrentMoney(), gold + reward);
        // Exactly one post, counted from the clear just before the call.
        EXPECT_EQ(posts[notification::kUpdateMoney], 1);
        ASSERT_EQ(overlays<LevelUp>().size(), 1u);
        EXPECT_EQ(overlays<LevelUp>().front()->getPosition(), engine::Vec2(568, 320));
        // It names the title won, not only the gold.
        EXPECT_EQ(overlays<LevelUp>().front()->getTitleLine()->getString(),
                  "新爵位：" + TitleRule::getInstance()->getTitleNameByLevel(c.level) + "  Lv" +
                      std::to_string(c.level));
        // The plate has to wait: it may appear only after the level-up pop-up has left, which the
        // run below allows for.
        EXPECT_TRUE(overlays<NewChapterOpen>().empty());

        run(2.35f);
        EXPECT_TRUE(overlays<LevelUp>().empty());
        const auto opened = overlays<NewChapterOpen>();
        // Asserting the size first and leaving the round when no battlefield opens keeps front()
        // from being called on an empty vector.
        ASSERT_EQ(opened.size(), c.battlefield ? 1u : 0u);
        if (!c.battlefield) continue;
        EXPECT_EQ(opened.front()->getSceneId(), c.battlefield);
        EXPECT_EQ(opened.front()->getZOrder(), 104);
    }
}

// The plate is made directly, without a level-up, so its timing counts from the moment it joins
// the scene.
TEST_F(FightSceneTest, NewBattlefieldPlateGlidesInAndGoes) {
    open();
    auto plate = NewChapterOpen::create(40002);
    director()->getRunningScene()->addChild(plate, 104);
    engine::ScrollView* view = plate->getScrollView();
    // The content starts 425 to the left and slides to 0 while its height stays at 20.
    EXPECT_EQ(view->getContentOffset(), engine::Vec2(-425, 20));
    EXPECT_EQ(view->getPosition(), engine::Vec2(-537.0f / 2 + 40, -370.0f / 2));
    // With touch on, a drag could move the content away from the place the glide gives it.
    EXPECT_FALSE(view->isTouchEnabled());
    // Checks the glide at 0.1 s, still on its way, and at 0.25 s, arrived; after 1.8 s more, 2.05
    // s in all, the plate is gone.
    run(0.1f);
    EXPECT_GT(view->getContentOffset().x, -425);
    EXPECT_LT(view->getContentOffset().x, 0);
    run(0.15f);
    EXPECT_EQ(view->getContentOffset(), engine::Vec2(0, 20));
    run(1.8f);
    EXPECT_TRUE(overlays<NewChapterOpen>().empty());
}
