// What walks onto the field: waves and their timer, skill soldiers, troop columns, and the general cycle with
// its group draws and its escape at the visible edge.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/director.h"
#include "tests/game/rules/fight_test_support.h"

namespace {

class SpawningTest : public FightTest {
  protected:
    static int countOf(int id) {
        const auto& all = npcs()->getAllNpc();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [id](const NPCPtr& n) { return n->getNpcId() == id; }));
    }
    static int fieldSize() { return static_cast<int>(npcs()->getAllNpc().size()); }
    static void clearField() {
        for (const NPCPtr& npc : npcs()->getAllNpc()) npc->removeFromParent();
        npcs()->removeAllNpc();
    }
    static NPC* general() {
        for (const NPCPtr& npc : npcs()->getAllNpc()) {
            if (npc->getNpcIsBoss()) return npc.get();
        }
        return nullptr;
    }
    // Lets the soldier manager's 0.3-second check look at the field once more.
    static void check() { run(0.35f); }
};

TEST_F(SpawningTest, WavesHoldTwoToFourSoldiersEveryFiveToEightSeconds) {
    struct Case {
        int countDraw, delayDraw, soldiers;
        float delay;
    };
    const Case cases[] = {{0, 0, 2, 5}, {1, 3, 3, 8}, {2, 1, 4, 6}};
    fight()->enterFight();
    for (const Case& c : cases) {
        clearField();
        queue(3, {c.countDraw});
        fixed[4] = c.delayDraw;
        fight()->createNpc();
        EXPECT_EQ(fieldSize(), c.soldiers);
        queue(3, {0});
        run(c.delay - 0.1f);
        EXPECT_EQ(fieldSize(), c.soldiers) << "no wave before " << c.delay << " s";
        run(0.2f);
        EXPECT_EQ(fieldSize(), c.soldiers + 2) << "the next wave at " << c.delay << " s";
        director()->getScheduler()->unscheduleAll(fight());
    }
}

TEST_F(SpawningTest, WaveDrawsInTheUncoveredGapCreateNobody) {
    user()->setCurrentSceneId(40003);  // one soldier id with probability 0.5
    fight()->enterFight();
    clearField();
    fixed[10000] = 7000;
    fight()->createNpc();
    EXPECT_EQ(fieldSize(), 0);
    fixed[10000] = 100;
    fight()->createNpc();
    EXPECT_EQ(fieldSize(), 2);
    EXPECT_EQ(countOf(10001), 2);
}

TEST_F(SpawningTest, SkillSoldierComesEveryMinuteUntilTheSkillWasReady) {
    struct Case {
        int skillNum, die;
        bool spawns;
    };
    // The battlefield's probability is 0: once the count is non-zero only the die's 0 (1 in 11) spawns.
    const Case cases[] = {{0, 10, true}, {0, 0, true}, {3, 0, true}, {3, 1, false}};
    fight()->enterFight();
    for (const Case& c : cases) {
        clearField();
        user()->setSkillNum(c.skillNum);
        hitDie(c.die);
        fight()->createSkillNpc();
        EXPECT_EQ(countOf(10004), c.spawns ? 1 : 0) << "skill count " << c.skillNum << ", die " << c.die;
    }
}

TEST_F(SpawningTest, SkillSoldierTimerTicksEverySixtySeconds) {
    fight()->enterFight();
    run(59.9f);
    EXPECT_EQ(countOf(10004), 0);
    run(0.2f);
    EXPECT_EQ(countOf(10004), 1);
}

TEST_F(SpawningTest, KilledGeneralBringsAColumnFromGroupOneThenTheNextGeneral) {
    makeRole({400, -170});
    fight()->enterFight();
    EXPECT_TRUE(called("setBossAvatar:0"));
    EXPECT_TRUE(called("showBossAvatar:19001:0"));
    clearField();

    fight()->createBoss();  // the countdown ran out
    NPC* boss = general();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getNpcId(), 19001);
    EXPECT_TRUE(called("openBossLottery"));
    EXPECT_TRUE(called("showNotice:王双出现"));

    placeNpc(10001, {-300, -130});
    boss->playHurt(true);
    run(0.7f);  // the flinch, then the fall
    EXPECT_EQ(fight()->getBossDeadStatus(), Boss_dead);
    EXPECT_TRUE(called("showBossAvatar:19001:2"));
    EXPECT_EQ(fight()->getCurrentBossId(), 19002);
    EXPECT_TRUE(npcs()->getAllNpc().front()->isAccelerated()) << "the field clears";

    fight()->createNpc();
    EXPECT_EQ(fieldSize(), 1) << "no waves while a general is gone";
    clearField();
    check();
    EXPECT_TRUE(fight()->getTroopsAppear());
    EXPECT_EQ(countOf(10003), 2) << "formation 50002 of group 1";
    EXPECT_TRUE(called("showNotice:巡逻部队出现"));

    clearField();
    calls.clear();
    check();
    EXPECT_EQ(fight()->getBossDeadStatus(), Boss_normal);
    EXPECT_FALSE(fight()->getTroopsAppear());
    EXPECT_TRUE(called("showBossAvatar:19002:0")) << "the next general's countdown";
}

TEST_F(SpawningTest, EscapedGeneralBringsAColumnFromGroupZeroThenComesBack) {
    fight()->enterFight();
    clearField();
    const int gold = user()->getCurrentMoney();
    hitDie(0);  // the general walks left
    fight()->createBoss();
    NPC* boss = general();
    ASSERT_NE(boss, nullptr);
    bossMultiple = 10;
    boss->stopMove();
    boss->setPositionX(-720);
    check();
    EXPECT_EQ(fight()->getBossDeadStatus(), Boss_escaped);
    EXPECT_EQ(bossMultiple, 1);
    EXPECT_EQ(fight()->getCurrentBossId(), 19001);
    EXPECT_EQ(user()->getCurrentMoney(), gold) << "an escape books nothing";

    check();
    EXPECT_EQ(countOf(10001), 1);
    EXPECT_EQ(countOf(10002), 1);
    EXPECT_EQ(npcs()->getAllNpc().front()->getNpcTroopsType(), TroopsType::campaign);
    EXPECT_TRUE(called("showNotice:征战部队出现"));

    clearField();
    calls.clear();
    check();
    EXPECT_TRUE(called("showBossAvatar:19001:0")) << "the same general's countdown restarts";
}

TEST_F(SpawningTest, AGeneralEscapesOnceItsBodyHasPassedTheVisibleEdge) {
    fight()->enterFight();
    clearField();
    hitDie(0);  // the general walks left
    fight()->createBoss();
    NPC* boss = general();
    ASSERT_NE(boss, nullptr);
    boss->stopMove();
    const float edge =
        engine::Director::getInstance()->getVisibleSize().width / 2 + boss->getHurtRect().size.width / 2;
    ASSERT_LT(edge, NPCManager::kLeaveX) << "the window shows less than the walk";
    EXPECT_EQ(NPCManager::leaveX(*boss), edge);
    boss->setPositionX(-edge + 1);
    check();
    EXPECT_EQ(fight()->getBossDeadStatus(), Boss_normal) << "a part of it is still in sight";
    boss->setPositionX(-edge);
    check();
    EXPECT_EQ(fight()->getBossDeadStatus(), Boss_escaped);
    EXPECT_EQ(general(), nullptr);
}

TEST_F(SpawningTest, GroupsOfTwoFollowTheListAndStartAgain) {
    fight()->enterFight();
    const std::vector<std::vector<int>> groups{{19001, 19002}, {19003, 19004}, {19001, 19002}};
    for (size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(fight()->getCurrentBossVector(), groups[g]) << "group " << g;
        fight()->setBossDeadStatus(Boss_dead);
        EXPECT_FALSE(fight()->getBossGroupFinished());
        fight()->setBossDeadStatus(Boss_dead);
        EXPECT_TRUE(fight()->getBossGroupFinished());
        calls.clear();
        fight()->setCreateBossCallSelect();
        EXPECT_TRUE(called("resetBossStatus"));
        EXPECT_EQ(count("setBossAvatar"), 1);
        EXPECT_EQ(fight()->getBossIndex(), 0);
    }
}

TEST_F(SpawningTest, GeneralPoolBelongsToItsBattlefield) {
    struct Visit {
        int scene;
        std::vector<int> group;
    };
    // The same battlefield again takes its next group; another battlefield starts from its own list.
    const Visit visits[] = {{40001, {19001, 19002}},
                            {40001, {19003, 19004}},
                            {40001, {19001, 19002}},
                            {40002, {19005}},
                            {40001, {19001, 19002}}};
    for (const Visit& v : visits) {
        user()->setCurrentSceneId(v.scene);
        fight()->enterFight();
        EXPECT_EQ(fight()->getCurrentBossVector(), v.group) << "battlefield " << v.scene;
        fight()->exitFight();
    }
}

TEST_F(SpawningTest, EnteringClearsAStaleColumnAndAFinishedGroup) {
    fight()->enterFight();
    fight()->setTroopsAppear(true);
    fight()->setBossDeadStatus(Boss_dead);
    fight()->setBossDeadStatus(Boss_dead);
    ASSERT_TRUE(fight()->getBossGroupFinished());
    fight()->exitFight();

    calls.clear();
    fight()->enterFight();
    EXPECT_FALSE(fight()->getTroopsAppear());
    EXPECT_FALSE(fight()->getBossGroupFinished());
    EXPECT_EQ(fight()->getCurrentBossVector(), (std::vector<int>{19003, 19004})) << "no group is skipped";
    EXPECT_FALSE(called("resetBossStatus"));
    hitDie(5);  // the eating cycle's rate misses, the troop rate would hit
    EXPECT_FALSE(fight()->attackNpcSuccess());
}

TEST_F(SpawningTest, SavedProgressPicksTheCurrentGeneral) {
    user()->setChapterStatus(40001, 19002);
    fight()->enterFight();
    EXPECT_EQ(fight()->getCurrentBossId(), 19002);
    EXPECT_TRUE(called("setBossAvatar:19002"));
    EXPECT_TRUE(called("showBossAvatar:19002:0"));
}

TEST_F(SpawningTest, FrozenFieldDropsWavesButLetsTheGeneralIn) {
    fight()->enterFight();
    clearField();
    npcs()->keepAllNpcStop(0);
    fight()->createNpc();
    fight()->createSkillNpc();
    EXPECT_EQ(fieldSize(), 0);
    fight()->createBoss();
    EXPECT_NE(general(), nullptr);
}

}  // namespace
