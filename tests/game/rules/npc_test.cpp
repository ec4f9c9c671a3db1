// The soldier's state machine: idling, lanes and pace, strikes back, the death throw, freezing, money.
#include <gtest/gtest.h>

#include "engine/widgets/sprite.h"
#include "tests/game/rules/fight_test_support.h"

namespace {

// Exercises single soldiers by calling their strikes, attacks, paces and freezes directly and then
// stepping the director past the moment each change is due. The manager's field check is not
// started here, so what happens comes from the soldier's own timers and actions. A strike first
// plays a flinch of 0.6 s, after which the soldier dies, walks on, changes pace or strikes back,
// depending on the strike and its type. Many checks therefore sit just before or just after such a
// boundary. Soldiers are placed standing still, so distances are measured only once a walk has
// begun.
class NpcTest : public FightTest {
  protected:
    // A soldier walking from a point (no movement until told).
    NPC* walker(int id, engine::Vec2 at, RoleDirection direction = RoleDirection::left) {
        return placeNpc(id, at, direction);
    }
    // Shares ownership with the map and the manager, so the soldier can still be queried after
    // both have let go of it.
    static NPCPtr hold(NPC* npc) { return std::static_pointer_cast<NPC>(npc->shared_from_this()); }
};

TEST_F(NpcTest, IdlersStandThreeToFiveSecondsAfterEnteringAndThenWalkOn) {
    struct Case {
        int id, draw;
        float firstStand;  // 0: never
    };
    // The stand delay is 3 s plus the draw from getRandom(3), so draws 0 and 2 give 3 s and 5 s.
    // The stand probability is tested with the fixture's default die of 0, which succeeds whenever
    // the probability is above zero.
    const Case cases[] = {{10001, 0, 0}, {10008, 0, 3}, {10008, 2, 5}};
    for (const Case& c : cases) {
        // Set before the soldier is placed, so a delay drawn on entry already uses it.
        fixed[3] = c.draw;
        NPC* npc = walker(c.id, {0, -130});
        if (c.firstStand == 0) {
            run(10);
            EXPECT_EQ(npc->getNpcStatus(), RoleStatus::walk) << "stand probability 0 never stands";
        } else {
            // With a delay of 3 s the checks fall at 2.9, 3.1, 6.1 and 9.1 s: walking, standing,
            // walking again from 6 s, and standing again from 9 s.
            run(c.firstStand - 0.1f);
            EXPECT_EQ(npc->getNpcStatus(), RoleStatus::walk);
            run(0.2f);
            EXPECT_EQ(npc->getNpcStatus(), RoleStatus::stand);
            run(c.firstStand);  // the stand lasts as long again
            EXPECT_EQ(npc->getNpcStatus(), RoleStatus::walk);
            run(c.firstStand);
            EXPECT_EQ(npc->getNpcStatus(), RoleStatus::stand) << "a successful draw arms the next stand";
        }
        npc->removeFromParent();
        npcs()->removeAllNpc();
    }
}

TEST_F(NpcTest, LanesSnapToTheUpperLane) {
    // Lanes run from -250 to -10 in steps of 60. A point between two lanes goes to the upper one,
    // however close the lower is: -249 gives -190. Points outside are held to the outer lanes, so
    // 0 gives -10 and -260 gives -250.
    const std::pair<float, float> lanes[] = {{-250, -250}, {-190, -190}, {-10, -10},   {-100, -70},
                                             {-69, -10},   {0, -10},     {-249, -190}, {-260, -250}};
    for (const auto& [y, lane] : lanes) {
        NPC* npc = walker(10001, {0, y});
        EXPECT_EQ(npc->getNpcPositionY(), lane) << "y " << y;
    }
    // Between lanes, the next walk start moves the soldier onto the lane within 0.4 s.
    NPC* npc = walker(10001, {100, -100});
    npc->playWalkAnimate(false);
    run(0.5f);
    EXPECT_FLOAT_EQ(npc->getPositionY(), -70);
    EXPECT_NEAR(npc->getPositionX(), 100 - 60 * 0.5f, 0.5f) << "speed 60 toward the left edge";
}

TEST_F(NpcTest, HastenedSoldierChangesLaneWithinTheField) {
    struct Case {
        float y;
        int die;  // 0: the +60 draw, 10: the −60 draw
        float lane;
    };
    // From the outer lanes a draw that would leave the field is turned inward: +60 at -10 leads to
    // -70, and −60 at -250 leads to -190.
    const Case cases[] = {{-130, 0, -70}, {-130, 10, -190}, {-10, 0, -70}, {-250, 10, -190}};
    for (const Case& c : cases) {
        NPC* npc = walker(10007, {0, c.y});
        // Chosen before the strike, because the lane is drawn as a result of it.
        hitDie(c.die);
        npc->playHurt(false);
        run(0.65f);  // flinch 0.5 s + 0.1 s, then the pace change
        EXPECT_EQ(npc->getSpeedMode(), 2);
        EXPECT_EQ(npc->getNpcStatus(), RoleStatus::walk);
        EXPECT_FLOAT_EQ(npc->getAnimate(RoleStatus::walk)->getDuration(), 8 * 0.1f)
            << "the frame delay stays";
        // Measured only after the pace change, so the flinch does not count. At 180 a second, half
        // a second covers 90 points.
        const float x = npc->getPositionX();
        run(0.5f);
        EXPECT_FLOAT_EQ(npc->getPositionY(), c.lane) << "from " << c.y << " with die " << c.die;
        EXPECT_NEAR(x - npc->getPositionX(), 180 * 0.5f, 4) << "three times the speed";
        // Brings the time to 3.15 s after the strike, beyond the 2.6 s at which the faster pace
        // ends.
        run(2.0f);
        EXPECT_EQ(npc->getSpeedMode(), 0) << "2 s later the pace is normal again";
        npcs()->removeAllNpc();
    }
}

TEST_F(NpcTest, SlowedAndAcceleratedPaces) {
    NPC* slow = walker(10009, {0, -130});
    slow->playHurt(false);
    run(0.65f);
    EXPECT_EQ(slow->getSpeedMode(), 1);
    // The walk has 8 frames, so a cycle takes 2.4 s here against 0.8 s at the normal pace. Unlike
    // the hastened soldier, this one changes its frame delay along with its speed.
    EXPECT_FLOAT_EQ(slow->getAnimate(RoleStatus::walk)->getDuration(), 8 * 0.3f);
    float x = slow->getPositionX();
    run(1.0f);
    EXPECT_NEAR(x - slow->getPositionX(), 20, 1) << "a third of the speed";

    NPC* fast = walker(10001, {0, -70});
    // Takes effect at once, without a strike or a flinch before it.
    fast->acceleratedMove();
    EXPECT_FLOAT_EQ(fast->getAnimate(RoleStatus::walk)->getDuration(), 8 * 0.05f);
    x = fast->getPositionX();
    run(1.0f);
    EXPECT_NEAR(x - fast->getPositionX(), 240, 1) << "four times the speed";
}

TEST_F(NpcTest, CounterAttackIsCancelledByASecondStrike) {
    struct Case {
        const char* name;
        float secondStrikeAt;  // 0: none
        int lost;
    };
    // The flinch ends at 0.6 s; the counter-attack's blow lands 0.3 s later.
    const Case cases[] = {{"blow lands", 0, 5}, {"struck again before the blow", 0.8f, 0}};
    makeRole({0, -170});
    for (const Case& c : cases) {
        const int gold = user()->getCurrentMoney();
        NPC* npc = walker(10006, {100, -170});  // strike box 30 … 100 meets the warrior's hit box
        npc->playHurt(false);
        if (c.secondStrikeAt > 0) {
            run(c.secondStrikeAt);
            npc->playHurt(false);
            run(1.3f - c.secondStrikeAt);
        } else {
            run(1.3f);
        }
        EXPECT_EQ(gold - user()->getCurrentMoney(), c.lost) << c.name;
        npc->removeFromParent();
        npcs()->removeAllNpc();
        run(1.0f);  // the warrior's flinch ends
    }
}

TEST_F(NpcTest, ActiveAttackLandsAtHalfItsAnimationThenRests) {
    makeRole({0, -170});
    const int gold = user()->getCurrentMoney();
    NPC* npc = walker(10005, {100, -170});
    npc->playAttack();
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::attack);
    // The soldier stops being attackable as soon as the attack starts, not when the rest begins.
    EXPECT_FALSE(npc->isAttackable());
    // The attack animation lasts 0.6 s, so the blow is due at 0.3 s. The checks at 0.25 s and 0.35
    // s enclose it, and the one at 0.65 s finds the soldier walking again.
    run(0.25f);
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    run(0.1f);
    EXPECT_EQ(user()->getCurrentMoney(), gold - 7);
    run(0.3f);
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::walk);
    npc->playAttack();
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::walk) << "resting";
    run(1.5f);
    EXPECT_TRUE(npc->isAttackable());
}

TEST_F(NpcTest, DyingSoldierIgnoresAttackRequests) {
    NPC* npc = walker(10005, {100, -170});
    npc->playHurt(true);
    // Requested during the flinch; accepting it would replace the hurt state and interrupt the way
    // to the death.
    npc->playAttack();
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::hurt);
    run(0.7f);
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::die);
}

TEST_F(NpcTest, CorpseIsThrownAwayFromTheWarrior) {
    struct Case {
        float warriorX, soldierX, dx;
        bool mirrored;
    };
    // The soldier flies away from the warrior's side, by 350 or 568 points depending on the case:
    // at 300 with the warrior at 400 it lands at 300 - 568 = -268. All of them walk right, which
    // is unmirrored, so a mirrored sprite comes from the throw to the left.
    const Case cases[] = {
        {200, 0, -350, true}, {400, 300, -568, true}, {-500, -300, 568, false}, {-300, 300, 350, false}};
    for (const Case& c : cases) {
        makeRole({c.warriorX, -170});
        // Held because the last check asks for the parent after the corpse has been removed.
        NPCPtr npc = hold(walker(10001, {c.soldierX, -130}, RoleDirection::right));
        npc->playHurt(true);
        run(0.65f);  // the 0.6 s flinch; the death begins
        ASSERT_EQ(npc->getNpcStatus(), RoleStatus::die);
        run(0.55f);  // the throw takes half the 1-second die animation
        EXPECT_FLOAT_EQ(npc->getPositionX(), c.soldierX + c.dx);
        EXPECT_EQ(npc->getSprite()->isFlippedX(), c.mirrored);
        // The death starts at 0.6 s, its animation ends at 1.6 s and the corpse goes at 6.6 s. The
        // two checks fall at 6.5 s and 6.7 s.
        run(5.3f);
        EXPECT_NE(npc->getParent(), nullptr);
        run(0.2f);
        EXPECT_EQ(npc->getParent(), nullptr) << "5 s after the die animation";
    }
}

TEST_F(NpcTest, FrozenSoldierWaitsWithItsTimersPaused) {
    fixed[3] = 0;
    NPC* npc = walker(10008, {0, -130});  // its stand is due at 3 s
    run(1.0f);
    npc->playStop();
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::none);
    EXPECT_EQ(npc->getNumberOfRunningActions(), 0u);
    run(5.0f);
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::none) << "the stand timer waits";
    // Release takes two steps: clearing the stop flag, then starting the walk again.
    npc->setIsStop(false);
    npc->playWalk();
    run(1.9f);
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::walk);
    run(0.2f);
    EXPECT_EQ(npc->getNpcStatus(), RoleStatus::stand) << "the remaining 2 s ran after the release";
}

TEST_F(NpcTest, StrikesDuringAFreeze) {
    NPC* killed = walker(10001, {0, -130});
    NPC* flinched = walker(10002, {100, -130});
    npcs()->keepAllNpcStop(0);
    killed->playHurt(true);
    flinched->playHurt(false);
    run(0.7f);
    EXPECT_EQ(killed->getNpcStatus(), RoleStatus::die)
        << "a killing strike still plays the flinch and the death";
    // The survivor has no walk to return to while frozen, so it remains in the hurt state on the
    // first walk frame with no animation running.
    EXPECT_EQ(flinched->getNpcStatus(), RoleStatus::hurt);
    EXPECT_EQ(flinched->getSprite()->displayFrame()->name, "1_walk_0000.png");
    EXPECT_EQ(flinched->getSprite()->getNumberOfRunningActions(), 0u);
}

TEST_F(NpcTest, GeneralsMoneyIncludesTheLotteryMultiple) {
    npcs()->createRandomNpc(19001, true);
    NPC* general = npcs()->getAllNpc().back().get();
    NPC* soldier = walker(10001, {0, -130});
    // Set after the general was created, so the expected 1000 shows that the multiple is fetched
    // when the money is asked for. The soldier's 10 does not use it.
    bossMultiple = 10;
    EXPECT_EQ(general->getNpcMoney(), 1000);
    EXPECT_EQ(soldier->getNpcMoney(), 10);
}

TEST_F(NpcTest, RectanglesFaceTheWalkingDirection) {
    NPC* left = walker(10001, {100, -130}, RoleDirection::left);
    NPC* right = walker(10001, {100, -130}, RoleDirection::right);
    // The hurt box is centred on the soldier, 30 to each side and 25 up and down. The attack box
    // starts at its x and reaches 70 forward, covering 30 to 100 when facing left and 100 to 170
    // when facing right.
    EXPECT_EQ(left->getHurtRect(), engine::Rect(70, -155, 60, 50));
    EXPECT_EQ(left->getAttackRect(), engine::Rect(30, -150, 70, 40));
    EXPECT_EQ(right->getAttackRect(), engine::Rect(100, -150, 70, 40));
    EXPECT_TRUE(left->getSprite()->isFlippedX());
    EXPECT_FALSE(right->getSprite()->isFlippedX());
}

}  // namespace
