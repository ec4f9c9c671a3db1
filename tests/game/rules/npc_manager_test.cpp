// The soldier manager: entry grid, death booking, the field check, freezing, generals and the tutorial waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/data/notification_names.h"
#include "tests/game/rules/fight_test_support.h"

namespace {

// Drives the soldier manager through scripted fights and checks the field, the gold and the
// recorded calls and notifications. A test places soldiers, advances the clock with run() and
// reads the result. The waits are set against three delays: 0.3 s between field checks, 0.6 s from
// a killing blow to the fall, and 0.1 s from the last fall to the booking. Tests that call enter()
// pay at rate 2; the others stay outside a fight. The guide fixture adds a tutorial step, which
// the checks read and advance.
class NpcManagerTest : public FightTest {
  protected:
    // Enters the fight (rate 2) and empties the field of the opening wave.
    void enter() {
        fight()->enterFight();
        clearField();
        calls.clear();
        posts.clear();
    }
    static void clearField() {
        for (const NPCPtr& npc : npcs()->getAllNpc()) npc->removeFromParent();
        npcs()->removeAllNpc();
    }
    // Compares addresses without reading through npc, so it can be asked about a soldier that has
    // already left.
    static bool onField(const NPC* npc) {
        const auto& all = npcs()->getAllNpc();
        return std::any_of(all.begin(), all.end(), [npc](const NPCPtr& p) { return p.get() == npc; });
    }
};

TEST(NpcGridTest, EntryPlacesByColumnAndLane) {
    struct Case {
        int index;
        RoleDirection direction;
        engine::Vec2 at;
    };
    // Five lanes make a column: the lane is index % 5, 60 apart from y -250, and the column index
    // / 5, 100 apart outward from 700. Index 7 walking left is column 1, lane 2: x 700 + 100 =
    // 800, y -250 + 120 = -130.
    const Case cases[] = {{0, RoleDirection::right, {-700, -250}},
                          {4, RoleDirection::right, {-700, -10}},
                          {7, RoleDirection::left, {800, -130}},
                          {12, RoleDirection::right, {-900, -130}}};
    for (const Case& c : cases) EXPECT_EQ(NPCManager::getNPCPosition(c.index, c.direction), c.at) << c.index;
}

TEST_F(NpcManagerTest, BurstOfDeathsIsBookedOnceAfterTheLast) {
    enter();
    NPC* a = placeNpc(10001, {0, -130});
    NPC* b = placeNpc(10001, {50, -130});
    NPC* c = placeNpc(10001, {100, -130});
    const int gold = user()->getCurrentMoney();
    fight()->setAttackMultiple(2);
    a->playHurt(true);  // falls at 0.6 s
    b->playHurt(true);
    run(0.05f);
    c->playHurt(true);  // falls at 0.65 s
    run(0.57f);
    EXPECT_EQ(count("showMoney:40"), 2) << "10 × rate 2 × multiple 2, one coin each at once";
    run(0.06f);
    EXPECT_EQ(count("showMoney:40"), 3);
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    EXPECT_TRUE(npcs()->getAllNpc().empty());

    fight()->setAttackMultiple(3);  // the booking reads the multiple in force when it runs
    // At 0.72 s a wait counted from the falls at 0.6 s would be over; the one restarted at 0.65 s
    // runs to 0.75 s.
    run(0.04f);
    EXPECT_EQ(user()->getCurrentMoney(), gold) << "the last fall restarted the 0.1 s wait";
    run(0.06f);
    // Three soldiers at 10 each, times the new multiple 3 and rate 2, make 180, although the coins
    // showed 40 each.
    EXPECT_EQ(user()->getCurrentMoney(), gold + 30 * 3 * 2);
    EXPECT_EQ(posts[notification::kUpdateIntegral], 1);
    EXPECT_EQ(user()->getCurrentIntegral(), 3);
    EXPECT_EQ(fight()->getAngerValue(), 3);
}

TEST_F(NpcManagerTest, SoldiersLeavePastTheEdgeInTheirDirection) {
    struct Case {
        float x;
        RoleDirection direction;
        bool leaves;
    };
    const Case cases[] = {{-720, RoleDirection::left, true},
                          {-720, RoleDirection::right, false},
                          {-719.9f, RoleDirection::left, false},
                          {720, RoleDirection::right, true},
                          {720, RoleDirection::left, false}};
    // The check is started once and keeps its rhythm across the cases, so a 0.35 s run holds at
    // least one look at the field wherever it begins. The limit itself counts as past: 720 leaves,
    // 719.9 stays.
    npcs()->startUpdate();
    for (const Case& c : cases) {
        NPC* npc = placeNpc(10001, {c.x, -130}, c.direction);
        const int gold = user()->getCurrentMoney();
        run(0.35f);
        EXPECT_EQ(!onField(npc), c.leaves) << "x " << c.x;
        EXPECT_EQ(user()->getCurrentMoney(), gold) << "leaving books nothing";
        clearField();
    }
}

TEST_F(NpcManagerTest, KilledSoldierPastTheEdgeIsStillBooked) {
    enter();
    fight()->setAttackMultiple(1);
    const int gold = user()->getCurrentMoney();
    // Five units past the limit and facing left, so a check would take it off the field if it were
    // not dying. The run covers the fall at 0.6 s and the booking at 0.7 s.
    NPC* npc = placeNpc(10001, {-725, -130});
    npc->playHurt(true);
    run(0.9f);
    EXPECT_EQ(user()->getCurrentMoney(), gold + 20);
}

TEST_F(NpcManagerTest, ActiveAttackersInReach) {
    struct Case {
        int id;
        TroopsType group;
        bool attacks;
    };
    // Soldier 10006 keeps its place and target in three groups, so the group alone decides whether
    // it strikes.
    const Case cases[] = {{10005, TroopsType::ordinary, true},  // attack type 2
                          {10006, TroopsType::campaign, true},  // a campaign member of attack type 1
                          {10006, TroopsType::patrol, false},
                          {10006, TroopsType::ordinary, false},
                          {10001, TroopsType::campaign, false}};  // attack type 0
    makeRole({0, -170});
    npcs()->startUpdate();
    for (const Case& c : cases) {
        NPC* npc = placeNpc(c.id, {100, -170}, RoleDirection::left, c.group);
        run(0.35f);
        EXPECT_EQ(npc->getNpcStatus() == RoleStatus::attack, c.attacks)
            << c.id << " group " << static_cast<int>(c.group);
        clearField();
        run(1.0f);  // the warrior's flinch ends
    }
}

TEST_F(NpcManagerTest, FrozenSoldiersDoNotAttack) {
    makeRole({0, -170});
    const int gold = user()->getCurrentMoney();
    npcs()->startUpdate();
    NPC* npc = placeNpc(10005, {100, -170});
    // A duration of 0 sets no release: the field is still held after 2 s and moves again through
    // allNpcStopComplete().
    npcs()->keepAllNpcStop(0);
    run(2.0f);
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::none);
    EXPECT_EQ(user()->getCurrentMoney(), gold) << "no blow lands while the field is frozen";
    npcs()->allNpcStopComplete();
    run(0.65f);
    // Without enterFight() the penalty of 7 is charged at rate 1.
    EXPECT_EQ(user()->getCurrentMoney(), gold - 7);
}

TEST_F(NpcManagerTest, FreezeDropsNewSoldiersAndItsReleaseReplacesTheFirst) {
    NPC* npc = placeNpc(10001, {0, -130});
    npcs()->keepAllNpcStop(10);
    npcs()->createRandomNpc(10001, false);
    npcs()->createTroopsNPC(10001, 3, RoleDirection::left, 70, TroopsType::patrol);
    EXPECT_EQ(npcs()->getAllNpc().size(), 1u);
    npcs()->createRandomNpc(19001, true);
    EXPECT_EQ(npcs()->getAllNpc().size(), 2u) << "a general still enters";

    run(5.0f);
    // The 2 s count from here: still frozen at 1.9 s, free at 2.1 s. The first release would have
    // come only at 10 s, about 3 s later.
    npcs()->keepAllNpcStop(2);  // replaces the pending release
    run(1.9f);
    EXPECT_TRUE(npc->getNpcIsFrozen());
    run(0.2f);
    EXPECT_FALSE(npc->getNpcIsFrozen());
    EXPECT_FALSE(npcs()->getStop());
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::walk);
}

TEST_F(NpcManagerTest, ReleaseLeavesADyingSoldierToItsDeath) {
    enter();
    fight()->setAttackMultiple(1);
    const int gold = user()->getCurrentMoney();
    NPC* npc = placeNpc(10001, {0, -130});
    npcs()->keepAllNpcStop(0);
    npc->playHurt(true);
    // A release sends standing soldiers back to walking. One that is already dying has to be
    // passed over, so that it still falls and is booked.
    npcs()->allNpcStopComplete();
    run(0.8f);
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::die);
    EXPECT_EQ(user()->getCurrentMoney(), gold + 20);
}

TEST_F(NpcManagerTest, FinalGeneralPaysTheFullBowl) {
    struct Case {
        int potGold;
        bool bowlOpens;
    };
    // The bowl counts as full from 300 on. One coin short, the finished chapter and the pot update
    // still come; only the bowl stays shut.
    const Case cases[] = {{300, true}, {299, false}};
    for (const Case& c : cases) {
        enter();
        user()->setPotGold(c.potGold);
        fight()->setBossDeadStatus(Boss_dead);  // the group's first general falls; the second ends it
        fight()->setBossDeadStatus(Boss_normal);
        fight()->createBoss();
        NPC* general = npcs()->getAllNpc().back().get();
        ASSERT_EQ(general->getNpcId(), fight()->getCurrentBossVector().back());
        const int finished = user()->getFinishChapterTimes();
        calls.clear();
        posts.clear();
        general->playHurt(true);
        // Past the fall at 0.6 s but short of the booking at 0.7 s, which the second run covers.
        run(0.65f);
        EXPECT_EQ(count("showGoldPot"), c.bowlOpens ? 1 : 0) << "bowl " << c.potGold;
        EXPECT_EQ(posts[notification::kUpdatePot], 1);
        EXPECT_EQ(user()->getFinishChapterTimes(), finished + 1);
        EXPECT_TRUE(fight()->getBossGroupFinished());
        run(0.2f);
        EXPECT_TRUE(called("setBossMultiple:1")) << "the booking resets the general multiple";
        fight()->exitFight();
    }
}

class GuideWaveTest : public NpcManagerTest {
  protected:
    void SetUp() override {
        NpcManagerTest::SetUp();
        guiding = true;
        guideStep = GuideStep_begin;
        npcs()->startUpdate();
    }
    void registerPosition(GuideStep step, engine::Vec2 point) override {
        if (step == GuideStep_skillSoldier) skillAt = point;
    }
    // Turns positions back into grid indices, the reverse of getNPCPosition() for soldiers coming
    // from the right. Rounding x absorbs up to half a column of walking: x 790, y -130 gives
    // round(0.9) = 1 and 120 / 60 = 2, so index 7.
    static std::vector<int> indicesOf(int id) {
        std::vector<int> out;
        for (const NPCPtr& npc : npcs()->getAllNpc()) {
            if (npc->getNpcId() != id) continue;
            engine::Vec2 p = npc->getPosition();
            out.push_back(static_cast<int>(std::lround((p.x - 700) / 100)) * 5 +
                          static_cast<int>((p.y + 250) / 60));
        }
        return out;
    }

    // The screen point registered for the skill soldier's step.
    engine::Vec2 skillAt;
};

TEST_F(GuideWaveTest, WaveOneFreezesAtTheCentre) {
    run(0.35f);
    EXPECT_EQ(guideStep, GuideStep_firstWave);
    std::vector<int> wave = indicesOf(10001);
    // Lanes 1 to 3 of columns 0 to 2: a block of nine with the outer lanes empty.
    EXPECT_EQ(wave, (std::vector<int>{1, 2, 3, 6, 7, 8, 11, 12, 13}));
    for (const NPCPtr& npc : npcs()->getAllNpc()) EXPECT_EQ(npc->getCurrentDirection(), RoleDirection::left);

    // The walk is stopped first so that the soldier still stands at the centre when the check
    // looks. One soldier there is enough to freeze the field.
    npcs()->getAllNpc().front()->stopMove();
    npcs()->getAllNpc().front()->setPositionX(0);
    run(0.35f);
    EXPECT_EQ(guideStep, GuideStep_move);
    EXPECT_TRUE(npcs()->getStop());
}

TEST_F(GuideWaveTest, SkillSoldierOfWaveTwoReleasesTheField) {
    guideStep = GuideStep_gold;
    run(0.35f);
    EXPECT_EQ(guideStep, GuideStep_secondWave);
    EXPECT_EQ(indicesOf(10001).size(), 10u);
    EXPECT_EQ(indicesOf(10004), (std::vector<int>{12}));
    EXPECT_EQ(indicesOf(10016).size(), 10u);
    EXPECT_EQ(indicesOf(10010).size(), 10u);

    NPC* skilled = nullptr;
    for (const NPCPtr& npc : npcs()->getAllNpc()) {
        if (npc->getNpcId() == 10004) skilled = npc.get();
    }
    skilled->stopMove();
    skilled->setPosition(-10, -130);
    run(0.35f);
    EXPECT_EQ(guideStep, GuideStep_skillSoldier);
    EXPECT_TRUE(npcs()->getStop());
    // Half of a 1136 × 640 screen is added to the position: -10 + 568 = 558 and -130 + 320 = 190.
    EXPECT_EQ(skillAt, engine::Vec2(558, 190)) << "the skill soldier's screen point";

    for (const NPCPtr& npc : npcs()->getAllNpc()) {
        if (npc->getNpcId() == 10001) {
            // A death runs its course even on the frozen field, so 0.7 s is enough for the fall.
            npc->playHurt(true);
            break;
        }
    }
    run(0.7f);
    EXPECT_EQ(guideStep, GuideStep_skillSoldier) << "an ordinary soldier's death does not end the step";
    skilled->playHurt(true);
    run(0.7f);
    EXPECT_EQ(guideStep, GuideStep_skillRelease);
    EXPECT_FALSE(npcs()->getStop());
}

}  // namespace
