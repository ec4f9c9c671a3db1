// The general-kill lottery: opening pauses the fight and closing resumes it, the free first spin and the paid
// later ones, the drawn sector's multiple on the wheel, its result plate, the avatar and the notice, and the
// locked buttons while the wheel turns.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/resources/sprite_frame_cache.h"
#include "game/data/notification_names.h"
#include "game/data/system_config_rule.h"
#include "game/fight/boss_avatar_facade.h"
#include "game/fight/boss_lottery.h"
#include "game/fight/boss_lottery_facade.h"
#include "game/fight/boss_lottery_notice.h"
#include "tests/game/fight/fight_scene_test_support.h"

// Plays the lottery through its buttons in a real fight: the first general's entry opens the
// wheel, a draw is fixed in advance, the spin button is tapped and time runs until the wheel
// rests. The result is then read from several places that must agree: the facade's multiple, the
// plate and angle of the wheel, the avatar's label and the notice. Gold and spin counts are read
// from the user data. Each case opens the fight anew, so it starts with a fresh wheel and a free
// spin.
class BossLotteryTest : public FightSceneTest {
  protected:
    // A turn takes four seconds.
    static constexpr float kSpinWait = 4.05f;

    // Opens the fight with the gold and brings the first general onto the field, which opens the wheel.
    BossLottery* openWheel(int gold) {
        open(gold);
        fight()->createBoss();
        auto wheels = overlays<BossLottery>();
        // Null when no wheel opened, so callers assert on the result before using it.
        return wheels.empty() ? nullptr : wheels.front();
    }
    // Makes the next wheel draws land on the sector.
    void drawSector(int sector) {
        // Tries each possible draw until the rule that the test asks gives the wanted sector, and
        // leaves that draw fixed, so later wheel draws use it too until the next call. The search
        // runs against the tables and state of the moment, which is why the tests call it right
        // before the spin. Sector -1 can be asked for as well and means a draw that hits no
        // sector.
        for (int r = 0; r < 10000; ++r) {
            fixed[10000] = r;
            if (SystemConfigRule::getInstance()->getWheelMultiple() == sector) return;
        }
        FAIL() << "no draw gives sector " << sector;
    }
    static void spin(BossLottery* wheel) { tap(centreOf(wheel->getSpinButton())); }
    static float restAngle(const BossLottery* wheel) {
        // Drops the full turns, so only the resting place counts: 510 degrees becomes 150.
        return std::fmod(wheel->getWheel()->getRotation(), 360.0f);
    }
};

TEST_F(BossLotteryTest, OpeningPausesTheFightAndClosingResumesIt) {
    BossLottery* wheel = openWheel(1000);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getZOrder(), 102);
    EXPECT_EQ(wheel->getPosition(), engine::Vec2(568, 320));
    engine::Scheduler* scheduler = director()->getScheduler();
    EXPECT_TRUE(scheduler->isTargetPaused(fight()));
    EXPECT_TRUE(scheduler->isTargetPaused(scene()));
    EXPECT_TRUE(npcs()->getStop());

    tap(centreOf(wheel->getCloseButton()));
    // The tap is followed by one frame before the overlay is expected to be gone.
    director()->step(kFrame);
    EXPECT_TRUE(overlays<BossLottery>().empty());
    EXPECT_FALSE(scheduler->isTargetPaused(fight()));
    EXPECT_FALSE(npcs()->getStop());
    EXPECT_EQ(user()->getCurrentMoney(), 1000) << "opening and closing cost nothing";
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isLoaded("ui/fightUI/bossLottery.plist"));
}

TEST_F(BossLotteryTest, FirstSpinIsFreeAndLaterSpinsNeedMoreThanTheirCost) {
    struct Case {
        int gold;
        int after;
        bool spins;
    };
    // With 21 gold the paid spin costs 20 and leaves 1; with exactly 20 it is refused, because the
    // gold must exceed the cost.
    for (const Case c : {Case{21, 1, true}, Case{20, 20, false}}) {
        SCOPED_TRACE(c.gold);
        BossLottery* wheel = openWheel(c.gold);
        ASSERT_NE(wheel, nullptr);
        const int wheelTimes = user()->getWheelTimes();
        EXPECT_EQ(wheel->getCostLabel()->getString(), "首次免费");
        // Forgets what opening the fight posted, so the count below belongs to this spin alone.
        posts.clear();
        spin(wheel);
        EXPECT_EQ(user()->getCurrentMoney(), c.gold) << "the first spin is free";
        // The update is posted even though a free spin leaves the gold unchanged.
        EXPECT_EQ(posts[notification::kUpdateMoney], 1);
        EXPECT_EQ(wheel->getCostLabel()->getString(), "消耗20元宝");
        EXPECT_FALSE(wheel->getSpinButton()->isEnabled());
        tap(centreOf(wheel->getCloseButton()));
        EXPECT_EQ(overlays<BossLottery>().size(), 1u) << "no closing while the wheel turns";
        run(kSpinWait);
        EXPECT_TRUE(wheel->getSpinButton()->isEnabled());
        EXPECT_TRUE(wheel->getCloseButton()->isEnabled());

        const float rest = wheel->getWheel()->getRotation();
        spin(wheel);
        EXPECT_EQ(user()->getCurrentMoney(), c.after);
        EXPECT_EQ(user()->getWheelTimes(), wheelTimes + (c.spins ? 2 : 1));
        // The counter stands one above the spins made: 2 after the free spin, 3 after a paid one.
        // A refused spin does not move it.
        EXPECT_EQ(wheel->getSpinCount(), c.spins ? 3 : 2);
        // Half a second is well inside a turn, so a started wheel has left its resting angle,
        // while a refused one still has exactly the same.
        run(0.5f);
        EXPECT_EQ(wheel->getWheel()->getRotation() != rest, c.spins);
    }
}

TEST_F(BossLotteryTest, DrawnSectorSetsTheMultipleAvatarAndNotice) {
    struct Case {
        int sector;
        int multiple;
        bool notice;
    };
    // The sector is a place on the wheel and not the multiple: 3 pays 10, 1 pays 1 and 5 pays 50.
    // The case with multiple 1 is there for the missing notice.
    for (const Case c : {Case{3, 10, true}, Case{1, 1, false}, Case{5, 50, true}}) {
        SCOPED_TRACE(c.sector);
        BossLottery* wheel = openWheel(1000);
        ASSERT_NE(wheel, nullptr);
        EXPECT_FALSE(wheel->getResultPlate()->isVisible());
        drawSector(c.sector);
        spin(wheel);
        run(1);
        EXPECT_FALSE(wheel->getResultPlate()->isVisible()) << "no result while the wheel turns";
        // Completes the wait begun with run(1), so the whole turn is covered.
        run(kSpinWait - 1);
        EXPECT_EQ(BossLotteryFacade::getInstance()->getBossMultiple(), c.multiple);
        // Every result, 1 included, stays on the wheel's plate.
        EXPECT_TRUE(wheel->getResultPlate()->isVisible());
        EXPECT_EQ(wheel->getResultLabel()->getString(), std::to_string(c.multiple) + "倍");
        // Sectors are 60 degrees apart: sector 3 gives 330 + 180 = 510, resting at 150; sector 1
        // rests at 30 and sector 5 at 270.
        EXPECT_NEAR(restAngle(wheel), std::fmod(330.0f + 60.0f * static_cast<float>(c.sector), 360.0f),
                    0.01f);
        BossAvatar* avatar = BossAvatarFacade::getInstance()->getAvatar(fight()->getCurrentBossId());
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->getCountdownLabel()->getString(), "x" + std::to_string(c.multiple));
        const auto notices = overlays<BossLotteryNotice>();
        ASSERT_EQ(notices.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(notices.front()->getZOrder(), 104);
            EXPECT_EQ(notices.front()->getLabel()->getString(),
                      "恭喜获得击杀将领" + std::to_string(c.multiple) + "倍奖励");
        }
    }
}

TEST_F(BossLotteryTest, LaterSpinReplacesTheMultipleEvenWhenLower) {
    BossLottery* wheel = openWheel(1000);
    ASSERT_NE(wheel, nullptr);
    drawSector(5);
    spin(wheel);
    run(kSpinWait);
    EXPECT_EQ(BossLotteryFacade::getInstance()->getBossMultiple(), 50);
    drawSector(2);
    spin(wheel);
    run(kSpinWait);
    EXPECT_EQ(BossLotteryFacade::getInstance()->getBossMultiple(), 2);
    // Two spins, but only the second is paid: 1000 - 20 = 980.
    EXPECT_EQ(user()->getCurrentMoney(), 980);
}

TEST_F(BossLotteryTest, DrawOutsideTheSectorsGivesOneAndTheShortTurn) {
    // Weights that leave most of the draw uncovered, searched before the baked tables.
    temp.write("fixture/xml/WheelOfFortune.xml",
               "<WheelOfFortune><Wheel><id>1</id><firstProbability>0.1_0.1</firstProbability>"
               "<secondProbability>0.1_0.1</secondProbability><thirdProbability>0.1_0.1</thirdProbability>"
               "</Wheel></WheelOfFortune>");
    // Must come before the fight opens, so that the weights are in place when the tables are read.
    // Each list adds up to 0.2 and leaves 0.8 of the draw without a sector.
    engine::FileSystem::getInstance()->addSearchPath(temp.path() + "fixture/");
    BossLottery* wheel = openWheel(1000);
    ASSERT_NE(wheel, nullptr);
    drawSector(-1);
    spin(wheel);
    run(kSpinWait);
    EXPECT_EQ(BossLotteryFacade::getInstance()->getBossMultiple(), 1);
    // The full rotation is compared here, not the resting angle: 3510 is nine turns and 270
    // degrees, and 270 is also where sector 5 rests, so the angle alone could not tell the two
    // apart.
    EXPECT_NEAR(wheel->getWheel()->getRotation(), 3510, 0.01f);
}

TEST_F(BossLotteryTest, LightsChaseInThirds) {
    BossLottery* wheel = openWheel(1000);
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->getLights().size(), 36u);
    EXPECT_NEAR(wheel->getLights()[0]->getPosition().x, 230, 0.01f) << "light 0 straight above the hub";
    EXPECT_NEAR(wheel->getLights()[0]->getPosition().y, 430, 0.01f);
    for (int tick = 0; tick < 3; ++tick) {
        // One run of 0.1 seconds moves the chase on by one step, to the next third of the lights.
        run(0.1f);
        int lit = 0;
        for (size_t i = 0; i < 36; ++i)
            lit += wheel->getLights()[i]->isLight() && i % 3 == static_cast<size_t>(tick);
        // 36 lights in thirds make 12: tick 0 expects lights 0, 3, 6 and so on up to 33, tick 1
        // those from 1, tick 2 those from 2.
        EXPECT_EQ(lit, 12) << "tick " << tick;
    }
}
