// The payout controller and the accounts: budgets, gain scores, hit rates, cycles, bands and stroke charges.
#include <gtest/gtest.h>

#include "game/data/notification_names.h"
#include "game/fight/combo_manager.h"
#include "game/record/sql_manager.h"
#include "tests/game/rules/fight_test_support.h"

namespace {

// Bucket draws (getRandom(10000)) that land on each score of the fixture's band lists.
constexpr int kScore5 = 9000;    // band 1 "1_2_5_10": 5 owns 8332 … 9442
// The scores 50, 80 and 100 sum to 230 and take their weights in reverse, each truncated to parts
// of 10000: 50 gets 100/230 = 4347 draws, 80 gets 80/230 = 3478, 100 gets 50/230 = 2173. So 100
// starts at 4347 + 3478 = 7825 and ends at 9997.
constexpr int kScore100 = 9000;  // band 3 "50_80_100": 100 owns 7825 … 9997

class PayoutTest : public FightTest {
  protected:
    // Enters the fight on the main test field and clears the opening wave from the field.
    void enter() {
        // Entering brings its own opening wave, which would join the victim list and use up
        // budget, so tests place their soldiers after this call.
        fight()->enterFight();
        clearField();
    }
    void clearField() {
        // The nodes leave the map while the manager's list still names them; emptying the list
        // first would leave nothing to walk through here.
        for (const NPCPtr& npc : npcs()->getAllNpc()) npc->removeFromParent();
        npcs()->removeAllNpc();
    }
    // Soldiers in front of the warrior, added so that the victim list (last added first) reads `worths`.
    std::vector<NPC*> victimsWorth(const std::vector<int>& ids) {
        std::vector<NPC*> out(ids.size());
        // Placing from the back makes ids[0] the newest soldier and so the first victim, which
        // keeps out[i] matched to ids[i]. The test comes before the decrement, so the unsigned
        // index handles 0 and an empty list. The point lies 60 to the right of makeRole's default
        // place, at the same height.
        for (size_t i = ids.size(); i-- > 0;) out[i] = placeNpc(ids[i], {60, -170});
        return out;
    }
};

// One cycle kind with the whole-number budget it must give and the victims that budget must kill.
struct BudgetCase {
    const char* name;
    bool paying;
    int budget;
    std::vector<bool> dies;  // for victims worth 10, 8 and 3, in list order
};

class BudgetTest : public PayoutTest, public ::testing::WithParamInterface<BudgetCase> {};

// The ratio 300 / 401 is about 0.748. Paying: 5 × (1 + 0.5 + 1.496) = 14.98, cut to 14; worth 10
// dies and leaves 4, 8 does not fit, 3 does. Eating: 5 × 2.496 = 12.48, cut to 12; worth 10 dies
// and leaves 2, too little for 8 or 3. A victim that does not fit is passed over and does not end
// the walk.
TEST_P(BudgetTest, VictimsDieWhileTheirValueFitsTheBudget) {
    const BudgetCase& c = GetParam();
    user()->setTotleCost(300);
    user()->setTotleGain(100);
    makeRole();
    enter();
    // The fight opens in an eating cycle, so one flip reaches the paying case.
    if (c.paying) fight()->changeCCP();
    ASSERT_EQ(fight()->getSomethingGood(), c.paying);
    EXPECT_NEAR(fight()->getACP(), 300.0f / 401.0f, 1e-6);
    EXPECT_EQ(FightManager::strokeBudget(5, 1.0f + (c.paying ? 0.5f : 0.0f) + fight()->getACP() * 2.0f),
              c.budget);

    std::vector<NPC*> victims = victimsWorth({10001, 10002, 10003});  // worth 10, 8, 3
    hitDie(0);
    // A lifetime gain of 100 falls in the lowest turnover band, whose list this draw is meant for.
    fixed[10000] = kScore5;
    fight()->roleAttack_new(1);

    EXPECT_TRUE(fight()->getLastHitSuccess());
    EXPECT_EQ(fight()->getGainScoreOfLastStroke(), 5);
    for (size_t i = 0; i < victims.size(); ++i)
        EXPECT_EQ(victims[i]->getNpcIsDead(), c.dies[i]) << "victim " << i;
}

INSTANTIATE_TEST_SUITE_P(Cycles, BudgetTest,
                         ::testing::Values(BudgetCase{"paying", true, 14, {true, false, true}},
                                           BudgetCase{"eating", false, 12, {true, false, false}}),
                         [](const auto& p) { return std::string(p.param.name); });

// The weights 10, 5, 2 and 1 over a sum of 18 give the scores 1, 2, 5 and 10 their shares: 5555,
// 2777, 1111 and 555 draws after truncation. They add up to 9998, so the draws 9998 and 9999
// belong to no score and return -1.
TEST_F(PayoutTest, GainScoreBucketsFollowTheMirroredWeights) {
    enter();
    ASSERT_EQ(fight()->getScoreVector(), (std::vector<int>{1, 2, 5, 10}));
    const std::vector<std::pair<int, int>> buckets{{0, 1},    {5554, 1},  {5555, 2},  {8331, 2},  {8332, 5},
                                                   {9442, 5}, {9443, 10}, {9997, 10}, {9998, -1}, {9999, -1}};
    for (const auto& [r, score] : buckets) {
        fixed[10000] = r;
        EXPECT_EQ(fight()->getGainScore(), score) << "draw " << r;
    }
    EXPECT_TRUE(FightManager::gainScoreTable({}).empty());
}

TEST_F(PayoutTest, HitRateFollowsMustHitThenTroopsThenCycle) {
    struct Case {
        const char* name;
        bool mustHit, troops, paying;
        // The die runs from 0 to 10 and wins while a tenth of it is within the rate: at 0.85 an 8
        // wins and a 9 loses.
        int lastWinningDie;  // getRandomFromFloat succeeds for dice 0 … this
    };
    const Case cases[] = {
        {"must-hit beats everything", true, true, false, 10},
        {"troop rate 0.85 beats the cycle", false, true, true, 8},
        {"paying cycle 0.55", false, false, true, 5},
        {"eating cycle 0.25", false, false, false, 2},
    };
    enter();  // an eating cycle
    for (const Case& c : cases) {
        fight()->setMustHitbale(c.mustHit);
        fight()->setTroopsAppear(c.troops);
        // changeCCP toggles the cycle, so it is called just when the current state differs from
        // the wanted one.
        if (fight()->getSomethingGood() != c.paying) fight()->changeCCP();
        hitDie(c.lastWinningDie);
        EXPECT_TRUE(fight()->attackNpcSuccess()) << c.name;
        // Must-hit wins even on 10, the highest die, so it has no losing neighbour to check.
        if (c.lastWinningDie < 10) {
            hitDie(c.lastWinningDie + 1);
            EXPECT_FALSE(fight()->attackNpcSuccess()) << c.name;
        }
    }
}

TEST_F(PayoutTest, CyclesAlternateWithDrawnLengths) {
    // Eating cycles have minimum = maximum = 30 s and last exactly 30 s; paying cycles last 10 … 19 s.
    fixed[10] = 9;
    enter();
    EXPECT_FALSE(fight()->getSomethingGood());
    // The checks sit just before and after each change: 29.9 s and 30.1 s around the end of the
    // eating cycle, then 48.9 s and 49.1 s around the end of the 19 s paying cycle.
    run(29.9f);
    EXPECT_FALSE(fight()->getSomethingGood());
    run(0.2f);
    EXPECT_TRUE(fight()->getSomethingGood());
    run(18.8f);
    EXPECT_TRUE(fight()->getSomethingGood()) << "a draw of 9 gives 19 s";
    run(0.2f);
    EXPECT_FALSE(fight()->getSomethingGood());

    // Changed while the eating cycle is running, in time for the paying cycle that starts at 79 s
    // to draw its length from it.
    fixed[10] = 0;
    run(30.0f);  // the eating cycle began at 49 s and ends at 79 s
    EXPECT_TRUE(fight()->getSomethingGood());
    run(9.7f);
    EXPECT_TRUE(fight()->getSomethingGood());
    run(0.2f);
    EXPECT_FALSE(fight()->getSomethingGood()) << "a draw of 0 gives 10 s";
}

TEST_F(PayoutTest, TurnoverBandChoosesTheScoreList) {
    const std::vector<std::pair<int, std::vector<int>>> bands{
        {1999, {1, 2, 5, 10}}, {2000, {20, 40}}, {4999, {20, 40}}, {5000, {50, 80, 100}}};
    for (const auto& [gain, scores] : bands) {
        // Set before entering, because the fight takes its score list from the lifetime gain on
        // entry. The lower bound of a band belongs to it: 2000 and 5000 already give the next
        // list.
        user()->setTotleGain(gain);
        fight()->enterFight();
        EXPECT_EQ(fight()->getScoreVector(), scores) << "lifetime gain " << gain;
        fight()->exitFight();
    }
}

TEST_F(PayoutTest, StrokeWithoutVictimsStillCosts) {
    makeRole();
    enter();
    const int gold = user()->getCurrentMoney();
    const int cost = fight()->getTotleCost();
    posts.clear();
    fight()->roleAttack_new(3);
    // attackCost 2 × multiple 3 × rate 2, and 2 × rate 2 toward the lifetime cost.
    EXPECT_EQ(user()->getCurrentMoney(), gold - 12);
    // The multiple of 3 raises the gold charged but not the lifetime cost; otherwise this would
    // grow by 12.
    EXPECT_EQ(fight()->getTotleCost(), cost + 4);
    EXPECT_EQ(user()->getTotleCost(), cost + 4);
    EXPECT_EQ(posts[notification::kUpdateMoney], 2);  // the charge itself and the stroke's own post
    EXPECT_EQ(posts[notification::kDebugInfo], 1);
    EXPECT_EQ(ComboManager::getInstance()->getCount(), 0);
}

TEST_F(PayoutTest, MissedStrokeMakesEveryVictimFlinch) {
    makeRole();
    enter();
    std::vector<NPC*> victims = victimsWorth({10003, 10003, 10000});
    // A 10 loses at every rate below 1, so the stroke misses in either cycle. Even the soldier
    // worth 0 must then survive.
    hitDie(10);
    fight()->roleAttack_new(1);
    for (NPC* npc : victims) {
        EXPECT_FALSE(npc->getNpcIsDead());
        EXPECT_EQ(npc->getNpcStatus(), RoleStatus::hurt);
    }
    EXPECT_EQ(fight()->getDebugInfo(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ComboManager::getInstance()->getCount(), 1) << "a stroke that reaches soldiers counts";
}

TEST_F(PayoutTest, BigWinOpensFromEightyKilled) {
    const std::vector<std::pair<int, bool>> cases{{10079, false}, {10080, true}};
    // A gain of 5000 selects the list with 100 in it. That score gives a budget of at least 100,
    // so neither soldier is spared for lack of budget and the kill's worth alone decides the big
    // win.
    user()->setTotleGain(5000);
    makeRole();
    enter();
    for (const auto& [id, opens] : cases) {
        calls.clear();
        placeNpc(id, {60, -170});
        hitDie(0);
        fixed[10000] = kScore100;
        fight()->roleAttack_new(3);
        EXPECT_EQ(count("showGainGold"), opens ? 1 : 0) << "soldier " << id;
        if (opens) {
            EXPECT_TRUE(called("showGainGold:480")) << "80 × rate 2 × multiple 3";
        }
        // Without this, the soldier of one pass could still be on the field for the next stroke.
        clearField();
    }
}

TEST_F(PayoutTest, NegativeGainScoreKillsNobody) {
    makeRole();
    enter();
    // A soldier worth 0 would fit even a budget of 0, so its survival shows that the score -1
    // stops the kill although the die wins.
    NPC* free = placeNpc(10000, {60, -170});  // worth 0
    hitDie(0);
    fixed[10000] = 9999;  // the truncation gap
    fight()->roleAttack_new(1);
    EXPECT_EQ(fight()->getGainScoreOfLastStroke(), -1);
    EXPECT_FALSE(free->getNpcIsDead());
}

TEST_F(PayoutTest, GoldAccountFeedsLifetimeGainOnlyOnCredits) {
    enter();
    const int gold = user()->getCurrentMoney();
    posts.clear();
    // A zero amount still posts one money update but leaves gold and lifetime gain as they were.
    fight()->addMoney(0, GoldFlow::strikes);
    EXPECT_EQ(fight()->getTotleGain(), 0);
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    EXPECT_EQ(posts[notification::kUpdateMoney], 1);

    fight()->addMoney(5, GoldFlow::falls);
    EXPECT_EQ(user()->getCurrentMoney(), gold + 10) << "rate 2";
    EXPECT_EQ(fight()->getTotleGain(), 10);
    EXPECT_EQ(user()->getTotleGain(), 10);

    // The account holds gold + 10 here, so the debit overshoots it whatever the rate.
    fight()->addMoney(-(gold + 100), GoldFlow::strikes);
    EXPECT_EQ(user()->getCurrentMoney(), 0) << "gold never falls below 0";
}

TEST_F(PayoutTest, LifetimeRatioAndPriceOfAStroke) {
    EXPECT_EQ(fight()->getACP(), 0.0f);
    enter();
    fight()->setAttackMultiple(5);
    // Exactly the price is enough; one gold less is not.
    user()->setCurrentMoney(20);  // 2 × 5 × rate 2
    EXPECT_TRUE(fight()->enoughMoney());
    user()->setCurrentMoney(19);
    EXPECT_FALSE(fight()->enoughMoney());
}

TEST_F(PayoutTest, PauseAndResumeOutsideAFightChangeNothing) {
    NPC* npc = placeNpc(10001, {100, -130});
    npc->playWalk();
    fight()->pauseFight();
    EXPECT_FALSE(npcs()->getStop());
    EXPECT_FALSE(npc->getNpcIsFrozen());
    fight()->resumeFight();
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::walk);
}

TEST_F(PayoutTest, PauseFreezesTheFieldAndTheTimersUntilResumed) {
    enter();
    NPC* npc = placeNpc(10001, {100, -130});
    fight()->pauseFight();
    EXPECT_TRUE(npc->getNpcIsFrozen());
    EXPECT_TRUE(director()->getScheduler()->isTargetPaused(fight()));
    EXPECT_TRUE(director()->getScheduler()->isTargetPaused(layer.get()));
    // Longer than the 30 s eating cycle, so a timer that kept running would have switched the
    // cycle by now.
    run(40.0f);
    EXPECT_FALSE(fight()->getSomethingGood()) << "the cycle waits while paused";
    // Set during the pause to show that resuming clears it.
    fight()->setMustHitbale(true);
    fight()->resumeFight();
    EXPECT_FALSE(npc->getNpcIsFrozen());
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::walk);
    EXPECT_FALSE(fight()->getMustHitbale());
    EXPECT_FALSE(director()->getScheduler()->isTargetPaused(fight()));
}

TEST_F(PayoutTest, IntegralRaisesTheChainWithTheTitle) {
    enter();
    EXPECT_EQ(fight()->getEvenStrokes(), 3);
    posts.clear();
    fight()->addIntegral(100);
    EXPECT_EQ(user()->getTitleLevel(), 2);
    EXPECT_EQ(fight()->getEvenStrokes(), 1);
    EXPECT_EQ(posts[notification::kUpdateIntegral], 1);
}

// The joystick asks every frame; a full gauge held for a second counts (and writes) once, and the next
// filling counts again.
TEST_F(PayoutTest, AngerReadinessCountsEachFillingOnce) {
    makeRole();
    enter();
    fight()->addAnger(99);
    EXPECT_NEAR(fight()->getAnger(), 0.99f, 1e-6);
    EXPECT_FALSE(fight()->enoughAnger());
    EXPECT_EQ(user()->getSkillNum(), 0);
    // 99 + 51 would be 150, so this also reaches the upper limit.
    fight()->addAnger(51);
    EXPECT_EQ(user()->getAnger(), 100) << "the record keeps anger within 0 … 100";
    for (int frame = 0; frame < 60; ++frame) EXPECT_TRUE(fight()->enoughAnger());
    EXPECT_EQ(user()->getSkillNum(), 1);
    EXPECT_EQ(SQLManager::getInstance()->getValueInt("skillNum"), 1);
    fight()->roleSkill();
    EXPECT_EQ(fight()->getAngerValue(), 0);
    EXPECT_EQ(posts[notification::kSkillShake], 1);
    EXPECT_FALSE(fight()->enoughAnger());
    // The skill emptied the gauge, so this is a second filling; the two asks after it add one to
    // the count, not two.
    fight()->addAnger(150);
    EXPECT_TRUE(fight()->enoughAnger());
    EXPECT_TRUE(fight()->enoughAnger());
    EXPECT_EQ(user()->getSkillNum(), 2);
}

TEST_F(PayoutTest, LeavingSavesTheCurrentGeneralAndResetsTheFight) {
    enter();
    fight()->setBossDeadStatus(Boss_dead);  // general 19001 falls, 19002 is current
    fight()->exitFight();
    EXPECT_EQ(user()->getChapterStatus(40001), 19002);
    EXPECT_EQ(fight()->getCurrentRate(), 1);
    EXPECT_TRUE(fight()->getSomethingGood());
    EXPECT_FALSE(fight()->getIsFighting());
    EXPECT_EQ(director()->getScheduler()->isScheduled(npcs(), "updateNpcInfo"), false);
}

TEST_F(PayoutTest, TutorialPlaysWithPracticeGoldAndLeavesNoTrace) {
    makeRole();
    const int gold = user()->getCurrentMoney();
    enter();  // an eating cycle
    // Placed before the tutorial starts, to show that starting it also speeds up soldiers already
    // on the field.
    NPC* npc = placeNpc(10001, {300, -130});
    posts.clear();
    fight()->startGuide();
    EXPECT_TRUE(guiding);
    EXPECT_EQ(user()->getCurrentMoney(), 500);
    EXPECT_EQ(posts[notification::kUpdateMoney], 1);
    EXPECT_TRUE(npc->isAccelerated());
    EXPECT_FALSE(director()->getScheduler()->isScheduled(fight(), "changeCCP"));

    // These change gold, cost, gain and anger, so the checks after endGuide have practice values
    // to find if they were not undone.
    fight()->roleAttack_new(2);  // practice strokes
    fight()->addMoney(40, GoldFlow::falls);
    fight()->addAnger(30);
    fight()->endGuide();
    EXPECT_FALSE(guiding);
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    EXPECT_EQ(fight()->getTotleCost(), 0);
    EXPECT_EQ(fight()->getTotleGain(), 0);
    EXPECT_EQ(fight()->getAngerValue(), 0);
    EXPECT_TRUE(fight()->getIsFighting());
    EXPECT_TRUE(fight()->getSomethingGood()) << "re-entered without leaving: the real fight opens paying";
}

TEST_F(PayoutTest, LeavingDuringTheTutorialDropsThePracticePlay) {
    makeRole();
    const int gold = user()->getCurrentMoney();
    enter();
    fight()->startGuide();
    fight()->roleAttack_new(1);
    // Leaves without endGuide, so exitFight itself must end the tutorial, restore the real gold
    // and drop the practice cost.
    fight()->exitFight();
    EXPECT_FALSE(guiding);
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    EXPECT_EQ(fight()->getTotleCost(), 0);
}

TEST(AttackabelTest, SharedEdgesIntersect) {
    const engine::Rect a(0, 0, 10, 10);
    struct Case {
        engine::Rect b;
        bool meets;
    };
    // Rectangles are x, y, width, height. The first touches along x = 10 and the third just at the
    // corner (0, 10), and both count; a gap of 0.01 on either axis does not. The last two cover
    // one rectangle lying wholly inside the other, both ways round.
    const Case cases[] = {
        {{10, 0, 5, 5}, true},      {{10.01f, 0, 5, 5}, false}, {{-5, 10, 5, 5}, true},
        {{0, -5.01f, 5, 5}, false}, {{2, 2, 2, 2}, true},       {{-20, -20, 50, 50}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(FightManager::attackabel(a, c.b), c.meets);
}

}  // namespace
