// The six skills, the skill rows, and the two rules by which soldiers strike back at the warrior.
#include <gtest/gtest.h>

#include "engine/widgets/sprite.h"
#include "game/data/notification_names.h"
#include "game/data/skill_id.h"
#include "tests/game/rules/fight_test_support.h"

namespace {

class SkillTest : public FightTest {
  protected:
    void SetUp() override {
        FightTest::SetUp();
        fight()->enterFight();  // battlefield rate 2
        for (const NPCPtr& npc : npcs()->getAllNpc()) npc->removeFromParent();
        npcs()->removeAllNpc();
        calls.clear();
        posts.clear();
    }
};

// On the fight fixture, whose record lives in a directory of its own rather than the working directory.
using RowTest = FightTest;

TEST_F(RowTest, RowsByTruncatedY) {
    const std::pair<int, int> rows[] = {{20, 0},   {19, 1},   {-40, 1},  {-41, 2},  {-100, 2}, {-101, 3},
                                        {-160, 3}, {-161, 4}, {-220, 4}, {-221, 5}, {-280, 5}, {-281, 0}};
    for (const auto& [y, row] : rows) EXPECT_EQ(FightManager::getInstance()->getRow(y), row) << "y " << y;
}

TEST_F(SkillTest, RowSweepTakesTheWarriorsRowOnScreen) {
    struct Case {
        float warriorY;
        engine::Vec2 soldier;
        bool dies;
    };
    const Case cases[] = {
        {0, {0, 19}, true},     // row 1
        {0, {100, 20}, false},  // row 0 is beyond every row skill of a row-1 warrior
        {0, {567, 19}, true},   // still on the 1136-wide screen
        {0, {600, 19}, false},  // off screen
        {20, {0, 20}, true},    // a warrior in row 0 sweeps row 0
        {20, {0, 19}, false},
    };
    for (const Case& c : cases) {
        makeRole({0, c.warriorY});
        NPC* npc = placeNpc(10001, c.soldier);
        fight()->skill(tableId(SkillId::rowSweep));
        EXPECT_EQ(npc->getNpcIsDead(), c.dies)
            << "warrior y " << c.warriorY << ", soldier (" << c.soldier.x << ", " << c.soldier.y << ")";
        npcs()->removeAllNpc();
    }
}

TEST_F(SkillTest, AreaBlastCoversFourHundredSquareWithItsEdges) {
    makeRole({0, -170});
    const std::pair<engine::Vec2, bool> cases[] = {
        {{-200, -370}, true}, {{200, 30}, true}, {{-201, -170}, false}, {{0, 31}, false}};
    for (const auto& [at, dies] : cases) {
        NPC* npc = placeNpc(10001, at);
        fight()->skill(tableId(SkillId::areaBlast));
        EXPECT_EQ(npc->getNpcIsDead(), dies) << at.x << ", " << at.y;
        npcs()->removeAllNpc();
    }
}

TEST_F(SkillTest, BudgetedSweepKillsWhatFitsEighty) {
    struct Case {
        std::vector<int> ids;
        std::vector<bool> dies;
        int popup;  // 0: none
    };
    const Case cases[] = {
        {{10050, 10040, 10020}, {true, false, true}, 0},  // 50, 90 > 80 flinches, 70
        {{10030, 10050}, {true, true}, 320},              // 80 × rate 2 × multiple 2
    };
    makeRole();
    fight()->setAttackMultiple(2);
    for (const Case& c : cases) {
        calls.clear();
        std::vector<NPC*> placed;
        for (size_t i = 0; i < c.ids.size(); ++i)
            placed.push_back(placeNpc(c.ids[i], {-1000.0f - static_cast<float>(10 * i), -130}));
        fight()->skill(tableId(SkillId::budgetedSweep));
        for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i]->getNpcIsDead(), c.dies[i]) << i;
        EXPECT_EQ(count("showGainGold"), c.popup ? 1 : 0);
        if (c.popup) {
            EXPECT_TRUE(called("showGainGold:" + std::to_string(c.popup)));
        }
        EXPECT_TRUE(called("showSkillHit:30003"));
        npcs()->removeAllNpc();
    }
    EXPECT_EQ(posts[notification::kDebugInfo], 2);
}

TEST_F(SkillTest, FreezeHoldsTheFieldTenSecondsWithEveryStrokeHitting) {
    NPC* npc = placeNpc(10001, {300, -130});
    fight()->skill(tableId(SkillId::freeze));
    EXPECT_TRUE(called("showSkillHit:30004"));
    EXPECT_TRUE(npc->getNpcIsFrozen());
    EXPECT_TRUE(fight()->getMustHitbale());
    hitDie(10);
    EXPECT_TRUE(fight()->attackNpcSuccess());
    run(9.9f);
    EXPECT_TRUE(npc->getNpcIsFrozen());
    run(0.2f);
    EXPECT_FALSE(npc->getNpcIsFrozen());
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::walk);
    EXPECT_FALSE(fight()->getMustHitbale());
}

TEST_F(SkillTest, DoubleRowNeverDrawsTheWarriorsRowTwice) {
    const float rowY[] = {0, -70, -130, -190, -250};  // rows 1 … 5
    struct Case {
        float warriorY;
        int draw;  // getRandom(4) with a warrior in a row, getRandom(5) in row 0
        int second;
    };
    const Case cases[] = {{-130, 0, 1}, {-130, 1, 2}, {-130, 2, 4}, {-130, 3, 5},
                          {0, 0, 2},    {-250, 3, 4}, {20, 4, 5}};
    for (const Case& c : cases) {
        makeRole({0, c.warriorY});
        const int row = fight()->getRow(static_cast<int>(c.warriorY));
        std::vector<NPC*> byRow;
        for (float y : rowY) byRow.push_back(placeNpc(10001, {100, y}));
        fixed[4] = c.draw;
        fixed[5] = c.draw;
        fight()->skill(tableId(SkillId::doubleRow));
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(byRow[static_cast<size_t>(r - 1)]->getNpcIsDead(), r == row || r == c.second)
                << "warrior row " << row << ", draw " << c.draw << ", row " << r;
        }
        EXPECT_NE(c.second, row);
        npcs()->removeAllNpc();
    }
}

TEST_F(SkillTest, WhirlwindSpinsSoldiersToTheCentreByTheirDistance) {
    NPC* far = placeNpc(10080, {300, -400});  // 500 from the centre: 2.5 s
    auto skilled =
        std::static_pointer_cast<NPC>(placeNpc(10004, {0, -200})->shared_from_this());  // releases nothing
    NPC* off = placeNpc(10001, {700, -130});
    fight()->skill(tableId(SkillId::whirlwind));
    EXPECT_EQ(posts[notification::kSkillShake], 1);
    EXPECT_TRUE(called("showGainGold:170")) << "(80 + 5) × rate 2";
    ASSERT_EQ(npcs()->getAllNpc().size(), 1u);
    EXPECT_EQ(npcs()->getAllNpc().front().get(), off);
    EXPECT_NEAR(far->getSprite()->getAnchorPoint().y, 0.8f, 1e-5);

    auto keep = std::static_pointer_cast<NPC>(far->shared_from_this());
    run(1.1f);
    EXPECT_EQ(skilled->getParent(), nullptr) << "200 from the centre: 1 s";
    run(1.3f);
    EXPECT_NE(keep->getParent(), nullptr);
    EXPECT_LT(keep->getScale(), 0.3f);
    run(0.2f);
    EXPECT_EQ(keep->getParent(), nullptr);
    EXPECT_NEAR(keep->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(keep->getPositionY(), 0, 1e-3);
    EXPECT_EQ(posts[notification::kSkillShake], 1);
    EXPECT_EQ(posts[notification::kUpdateIntegral], 1) << "the swept soldiers are booked together";
}

TEST_F(SkillTest, AnyOtherIdOnlyShakes) {
    NPC* npc = placeNpc(10001, {0, -170});
    makeRole();
    fight()->skill(12345);
    EXPECT_EQ(posts[notification::kSkillShake], 1);
    EXPECT_FALSE(npc->getNpcIsDead());
}

TEST_F(SkillTest, SkillSoldierSkillPlaysItsSound) {
    makeRole();
    fight()->npcSkill(tableId(SkillId::rowSweep));
    EXPECT_EQ(audio->count("playEffect", "sound/sound_skill_30001.mp3"), 1);
}

TEST_F(SkillTest, SoldiersBlowCostsThePenaltyOnlyInReach) {
    makeRole({0, -170});  // hit box 80 × 100 around the feet
    const int gold = user()->getCurrentMoney();
    NPC* away = placeNpc(10005, {200, -170});  // strike box 70 wide toward the left: 130 … 200
    fight()->npcAttack(away);
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    NPC* near = placeNpc(10005, {110, -170});  // 40 … 110 meets the hit box's edge at 40
    EXPECT_TRUE(fight()->npcCanAttackRole(near));
    fight()->npcAttack(near);
    EXPECT_EQ(user()->getCurrentMoney(), gold - 14) << "penalty 7 × rate 2";
    EXPECT_TRUE(called("createReduceMoney:14"));
    EXPECT_EQ(role->getStatus(), RoleStatus::hurt);
}

}  // namespace
