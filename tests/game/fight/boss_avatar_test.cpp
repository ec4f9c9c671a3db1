// The general avatar strip: the saved progress on entry, the countdown's colours and its end, pausing with
// the fight, the reset after a finished group, and generals without an avatar.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scheduler.h"
#include "game/fight/boss_avatar_facade.h"
#include "game/fight/boss_lottery.h"
#include "game/ui/text_style.h"
#include "game/ui/tips_manager.h"
#include "tests/game/fight/fight_scene_test_support.h"

namespace {

// Drives the avatar strip inside a real fight scene and reads it back through the facade by
// soldier id. A test opens the fight, moves time on with run() or single frames, and compares an
// avatar's three visible flags and its countdown text. The countdown starts at 300 seconds, so the
// expected texts follow from the seconds run. Generals come from the fight's current group, whose
// order is also the order of the avatars.
BossAvatarFacade* avatars() {
    return BossAvatarFacade::getInstance();
}

// The flags in the order the tests write them: coloured picture, kill mark, countdown. The
// defaulted comparison lets one expectation check all three.
struct Look {
    bool colour, killMark, countdown;
    bool operator==(const Look&) const = default;
};
Look lookOf(int soldierId) {
    BossAvatar* a = avatars()->getAvatar(soldierId);
    // An id without an avatar reads as all false, the same as a grey avatar.
    if (!a) return {};
    return {a->isColour(), a->getKillMark()->isVisible(), a->getCountdownLabel()->isVisible()};
}
std::string countdownOf(int soldierId) {
    // Has no such fallback: the id must belong to an avatar of the strip.
    return avatars()->getAvatar(soldierId)->getCountdownLabel()->getString();
}

}  // namespace

class BossAvatarTest : public FightSceneTest {
  protected:
    // The generals of the first group of the first battlefield, in order.
    std::vector<int> group() const { return fight()->getCurrentBossVector(); }
};

TEST_F(BossAvatarTest, SavedProgressShowsEarlierGeneralsKilledAndCountsDownTheCurrentOne) {
    // The saved general is the middle one of the group, so one avatar falls on each side of it:
    // killed before, grey after.
    user()->setChapterStatus(kBattlefield, 10007);
    open();
    const std::vector<int> ids = group();
    ASSERT_EQ(ids, (std::vector<int>{10006, 10007, 10008}));
    EXPECT_EQ(lookOf(10006), (Look{false, true, false}));
    EXPECT_EQ(lookOf(10007), (Look{true, false, true}));
    EXPECT_EQ(lookOf(10008), (Look{false, false, false}));
    EXPECT_EQ(countdownOf(10007), "05:00");
    for (int i = 0; i < 3; ++i) {
        // Places count back from the last avatar: with i = 0, 1, 2 the x values are 128, 258 and
        // 388, so the last general stands rightmost.
        EXPECT_EQ(avatars()->getAvatar(ids[static_cast<size_t>(i)])->getPosition(),
                  engine::Vec2(static_cast<float>(568 - 180 - 130 * (2 - i)), 250));
    }
}

TEST_F(BossAvatarTest, UnknownSavedGeneralLeavesEveryAvatarGrey) {
    open();
    // The id is in no group, so no avatar can count as current and none as already killed.
    avatars()->setBossAvatar(12345);
    for (int id : group()) EXPECT_EQ(lookOf(id), (Look{false, false, false})) << id;
}

TEST_F(BossAvatarTest, CountdownIsRedThenGreenAndBringsTheGeneralAfterFiveMinutes) {
    open(100000);
    const int first = group().front();
    EXPECT_EQ(countdownOf(first), "05:00");
    // 300 - 289 leaves 11 seconds, the last red value; one more second gives 10 and turns the
    // label green.
    run(289);
    EXPECT_EQ(countdownOf(first), "00:11");
    EXPECT_EQ(avatars()->getAvatar(first)->getCountdownLabel()->getColor(), TextStyle::kWarningRed);
    run(1);
    EXPECT_EQ(countdownOf(first), "00:10");
    EXPECT_EQ(avatars()->getAvatar(first)->getCountdownLabel()->getColor(), TextStyle::kReadyGreen);
    run(9);
    EXPECT_EQ(countdownOf(first), "00:01");
    // One second before the end nothing may have opened yet, which pins the entry to the last
    // second.
    EXPECT_TRUE(overlays<BossLottery>().empty());
    run(1);
    ASSERT_EQ(overlays<BossLottery>().size(), 1u) << "the general entered and the wheel opened";
    bool general = false;
    for (const NPCPtr& npc : npcs()->getAllNpc()) general = general || npc->getNpcId() == first;
    EXPECT_TRUE(general);
    // Once the general is on the field, the same label shows the reward multiple instead of the
    // time, starting at 1.
    EXPECT_EQ(countdownOf(first), "x1");
    EXPECT_EQ(avatars()->getAvatar(first)->getCountdownLabel()->getColor(), engine::colors::yellow);
}

TEST_F(BossAvatarTest, PausedFightHoldsTheCountdown) {
    open(100000);
    const int first = group().front();
    run(180);
    EXPECT_EQ(countdownOf(first), "02:00");
    fight()->pauseFight();
    // These 20 seconds must not count: after resuming, one second leads from 02:00 to 01:59.
    run(20);
    EXPECT_EQ(countdownOf(first), "02:00");
    fight()->resumeFight();
    run(1);
    EXPECT_EQ(countdownOf(first), "01:59");
}

TEST_F(BossAvatarTest, ResetRaisesTheStripAndStartsTheFirstGeneral) {
    open();
    BossAvatarLayer* strip = avatars()->getStrip();
    const std::vector<int> ids = group();
    // Gives the reset something to undo: the first general must go from killed back to counting
    // down.
    avatars()->showBossAvatar(ids[0], Boss_dead);
    avatars()->resetBossStatus();
    float top = 0;
    for (int frame = 0; frame < 62; ++frame) {
        director()->step(kFrame);
        // The strip rises and comes down again, so the highest point over the frames is kept; a
        // look at the end alone would miss it.
        top = std::max(top, strip->getPositionY());
    }
    EXPECT_NEAR(top, 200, 0.01f);
    EXPECT_EQ(lookOf(ids[0]), (Look{true, false, true}));
    EXPECT_EQ(countdownOf(ids[0]), "05:00");
    EXPECT_EQ(lookOf(ids[1]), (Look{false, false, false}));
    run(1);
    EXPECT_EQ(strip->getPositionY(), 0);
}

TEST_F(BossAvatarTest, GeneralWithoutAnAvatarChangesNothing) {
    open();
    const int first = group().front();
    // Taken before the calls with the unknown id, so any side effect on a real avatar shows as a
    // difference.
    const Look before = lookOf(first);
    avatars()->showBossAvatar(99999, Boss_dead);
    avatars()->showBossMultiple(99999);
    EXPECT_EQ(lookOf(first), before);
    EXPECT_EQ(countdownOf(first), "05:00");
}

TEST_F(BossAvatarTest, TouchingAnAvatarExplainsTheCountdown) {
    open();
    BossAvatar* avatar = avatars()->getAvatar(group().back());
    tap(centreOf(avatar));
    ASSERT_TRUE(TipsManager::getInstance()->isShowing());
    EXPECT_EQ(TipsManager::getInstance()->getCurrentTips()->getLabel()->getString(), BossAvatar::kTip);
    // Gives the first tip time to go, so that a tip showing at the end could only come from the
    // second tap.
    run(2.5f);
    avatars()->setAvatarVisible(false);
    tap(centreOf(avatar));
    EXPECT_FALSE(TipsManager::getInstance()->isShowing()) << "a hidden strip takes no touches";
}
