// The warrior: strike chains, blows that cancel a strike, facing, borders, title speeds, the skill and the
// tutorial steps it advances.
#include <gtest/gtest.h>

#include "engine/widgets/sprite.h"
#include "game/data/joy_stick_command.h"
#include "game/data/notification_names.h"
#include "tests/game/rules/fight_test_support.h"

namespace {

// Drives the warrior as the joystick layer would, by posting stick states to the notification
// centre, and reads the outcome from the role, the gold and the recorded posts. A post is handled
// at once, so status, facing and position can be checked right after stick(); strokes, recoveries
// and the skill release need frames to pass through run() or hold(). Tests that loop over cases
// with enter() leave the fight after each one, so the next case enters afresh.
class BaseRoleTest : public FightTest {
  protected:
    // Enters the fight (rate 2) with the warrior on the field and an empty field.
    void enter(engine::Vec2 at = {0, -170}) {
        makeRole(at);
        fight()->enterFight();
        // Soldiers are detached from the scene and then dropped from the manager's list, since
        // each holds them separately. The posts are cleared last, so what entering the fight
        // posted is not counted by the tests.
        for (const NPCPtr& npc : npcs()->getAllNpc()) npc->removeFromParent();
        npcs()->removeAllNpc();
        posts.clear();
    }
    static void stick(JoyStickCommand command) {
        engine::NotificationCenter::getInstance()->post(notification::kJoyStickStatus,
                                                        joyStickStateName(command));
    }
    // Holds a stick state for the given time, one post a frame, as the joystick layer does.
    static void hold(JoyStickCommand command, float seconds) {
        // Adding a half rounds to the nearest frame; plain truncation would lose one whenever the
        // division falls just below a whole number.
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            stick(command);
            director()->step(kFrame);
        }
    }
    // The multiples of the strikes that land while the attack button is held.
    std::vector<int> strikesWhileHolding(float seconds) {
        std::vector<int> multiples;
        // A resolved stroke posts kDebugInfo, and the multiple is read at that moment, before a
        // later strike can change it. The vector's address is the observer key, and the observer
        // must go before the vector is returned.
        engine::NotificationCenter::getInstance()->addObserver(
            &multiples, notification::kDebugInfo,
            [&multiples](const std::string&) { multiples.push_back(fight()->getAttackMultiple()); });
        hold(JoyStickCommand::attack, seconds);
        engine::NotificationCenter::getInstance()->removeAllObservers(&multiples);
        return multiples;
    }
};

TEST_F(BaseRoleTest, HeldAttackClimbsTheChainAndStartsAgain) {
    struct Case {
        int integral;  // title level 1 (chain 3, 0.6 s strikes) or 2 (chain 1, 0.48 s strikes)
        float seconds;
        std::vector<int> multiples;
    };
    // Strikes land halfway through. Six strikes of 0.6 s played end to end would land the last at
    // 3.3 s, so 3.2 s suffices only because a chained strike starts before the previous one has
    // ended. With a chain of 1, strikes of 0.48 s land at about 0.24, 0.72 and so on: the sixth
    // near 2.64 s, the seventh only after 2.95 s.
    const Case cases[] = {{0, 3.2f, {1, 2, 3, 1, 2, 3}}, {100, 2.95f, {1, 1, 1, 1, 1, 1}}};
    for (const Case& c : cases) {
        // Set before enter(), because the role built there takes its strike speed from the title.
        user()->setCurrentIntegral(c.integral);
        enter();
        EXPECT_EQ(strikesWhileHolding(c.seconds), c.multiples) << "integral " << c.integral;
        fight()->exitFight();
    }
}

TEST_F(BaseRoleTest, ChainStepsOnlyInTheLastTenthOfAStrike) {
    enter();
    stick(JoyStickCommand::attack);
    EXPECT_EQ(role->getStatus(), RoleStatus::attack_1);
    // At 0.45 s the 0.6 s strike has 0.15 s left and the press changes nothing; at 0.55 s only
    // 0.05 s is left and the press moves on to the second strike.
    run(0.45f);
    stick(JoyStickCommand::attack);
    EXPECT_EQ(role->getStatus(), RoleStatus::attack_1) << "too early";
    run(0.1f);
    stick(JoyStickCommand::attack);
    EXPECT_EQ(role->getStatus(), RoleStatus::attack_2);
    EXPECT_EQ(fight()->getAttackMultiple(), 2);
}

TEST_F(BaseRoleTest, BlowBeforeTheMidpointCancelsTheStrike) {
    struct Case {
        float blowAt;
        int strikes;  // resolved strokes
        int charged;  // gold charged for strokes (2 × rate 2 each)
    };
    // The midpoint of a 0.6 s strike is 0.3 s. A blow at 0.1 s comes first, so the stroke is
    // neither resolved nor charged; at 0.4 s it has already landed and cost 4 gold.
    const Case cases[] = {{0.1f, 0, 0}, {0.4f, 1, 4}};
    for (const Case& c : cases) {
        enter();
        const int gold = user()->getCurrentMoney();
        stick(JoyStickCommand::attack);
        run(c.blowAt);
        role->playHurt(5);
        EXPECT_EQ(role->getStatus(), RoleStatus::hurt);
        // Long enough for the hurt animation and for whatever was left of the strike, so a stroke
        // that survived the blow would show up in the counts.
        run(1.0f);
        EXPECT_EQ(posts[notification::kDebugInfo], c.strikes) << "blow at " << c.blowAt;
        EXPECT_EQ(gold - user()->getCurrentMoney(), 10 + c.charged) << "penalty 5 × rate 2, plus the strokes";
        EXPECT_EQ(role->getStatus(), RoleStatus::stand);
        fight()->exitFight();
    }
}

TEST_F(BaseRoleTest, StrikeIsRefusedWithoutTheGold) {
    enter();
    user()->setCurrentMoney(3);  // one stroke costs 2 × rate 2
    stick(JoyStickCommand::attack);
    EXPECT_EQ(role->getStatus(), RoleStatus::stand);
    EXPECT_EQ(fight()->getAttackMultiple(), 1);
    // Outlasts a whole strike, which shows that the refused press left no stroke pending.
    run(1.0f);
    EXPECT_EQ(posts[notification::kDebugInfo], 0);
    EXPECT_EQ(user()->getCurrentMoney(), 3);
}

TEST_F(BaseRoleTest, FacingFollowsTheHorizontalPush) {
    enter();
    // Each vertical push follows a leftward one, so the case shows that up and down turn the
    // warrior back to the right instead of keeping the last facing.
    const std::pair<JoyStickCommand, RoleDirection> pushes[] = {
        {JoyStickCommand::left, RoleDirection::left},     {JoyStickCommand::up, RoleDirection::right},
        {JoyStickCommand::leftDown, RoleDirection::left}, {JoyStickCommand::down, RoleDirection::right},
        {JoyStickCommand::leftUp, RoleDirection::left},   {JoyStickCommand::rightDown, RoleDirection::right}};
    for (const auto& [state, facing] : pushes) {
        stick(state);
        EXPECT_EQ(role->getRoleDirection(), facing) << joyStickStateName(state);
        EXPECT_EQ(role->getSprite()->isFlippedX(), facing == RoleDirection::left);
        EXPECT_EQ(role->getStatus(), RoleStatus::run);
    }
    stick(JoyStickCommand::none);
    EXPECT_EQ(role->getStatus(), RoleStatus::stand);
}

TEST_F(BaseRoleTest, BordersClampEachAxisOnItsOwn) {
    // Speeds at title level 1: 5 across, 10/3 up and down, diagonals × 0.6.
    struct Case {
        engine::Vec2 from;
        JoyStickCommand state;
        engine::Vec2 to;
    };
    const Case cases[] = {
        {{0, 20}, JoyStickCommand::rightUp, {3, 20}},  // the top border: still moves right
        {{0, 18}, JoyStickCommand::up, {0, 18}},       // 21.3 would pass the top: y stays
        {{0, -280}, JoyStickCommand::down, {0, -280}},
        {{565, -100}, JoyStickCommand::right, {565, -100}},  // 570 is not inside the 1136-wide window
        {{-560, -100}, JoyStickCommand::leftDown, {-563, -102}},
        {{-566, -100}, JoyStickCommand::left, {-566, -100}},
    };
    enter();
    for (const Case& c : cases) {
        role->setPosition(c.from);
        // One post moves the warrior one step with no frame run. Left-down from (-560, -100) goes
        // 5 × 0.6 = 3 across and 10/3 × 0.6 = 2 down; left from -566 would reach -571, beyond the
        // window edge at -568, so x stays.
        stick(c.state);
        EXPECT_NEAR(role->getPositionX(), c.to.x, 1e-4)
            << joyStickStateName(c.state) << " from " << c.from.x << ", " << c.from.y;
        EXPECT_NEAR(role->getPositionY(), c.to.y, 1e-4)
            << joyStickStateName(c.state) << " from " << c.from.x << ", " << c.from.y;
    }
}

TEST_F(BaseRoleTest, TitleShortensStrikesAndQuickensTheFeet) {
    struct Case {
        int integral;
        float frameDelay, strikeSeconds, speed;
    };
    const Case cases[] = {{0, 0.1f, 0.6f, 5},
                          {100, 0.08f, 0.48f, 5.5f}};  // "addAttackSpeedPercentage" 0.2: 80 %
    for (const Case& c : cases) {
        user()->setCurrentIntegral(c.integral);
        makeRole();
        EXPECT_FLOAT_EQ(role->getAttackFrameDelay(), c.frameDelay);
        // A strike has six frames: 6 × 0.1 s = 0.6 s, and 6 × 0.08 s = 0.48 s.
        EXPECT_FLOAT_EQ(role->getAnimate(RoleStatus::attack_1, role->getAttackFrameDelay())->getDuration(),
                        c.strikeSeconds);
        EXPECT_FLOAT_EQ(role->getHorizontalSpeed(), c.speed);
        EXPECT_FLOAT_EQ(role->getVerticalSpeed(), c.speed * 2 / 3);
    }
}

TEST_F(BaseRoleTest, SkillIsReleasedAfterItsWindUp) {
    struct Case {
        int roleId;
        float release;
    };
    const Case cases[] = {{20001, 0.7f}, {20005, 1.0f}};
    for (const Case& c : cases) {
        makeRole({0, -170}, c.roleId);
        fight()->enterFight();
        for (const NPCPtr& npc : npcs()->getAllNpc()) npc->removeFromParent();
        npcs()->removeAllNpc();
        // Raised from 1 so that the reset made by the skill can be seen.
        fight()->setAttackMultiple(3);
        fight()->addAnger(100);
        posts.clear();
        calls.clear();
        stick(JoyStickCommand::skill);
        EXPECT_EQ(role->getStatus(), RoleStatus::skill);
        EXPECT_EQ(fight()->getAttackMultiple(), 1);
        EXPECT_TRUE(called("showSkillHit:" + std::to_string(role->getSkillId())));
        stick(JoyStickCommand::left);
        EXPECT_EQ(role->getRoleDirection(), RoleDirection::right) << "no moving during the skill";
        // Stops 0.05 s before the release and then steps 0.05 s past it, which pins the moment
        // from both sides. The anger is spent by then.
        run(c.release - 0.05f);
        EXPECT_EQ(posts[notification::kSkillShake], 0);
        run(0.1f);
        EXPECT_EQ(posts[notification::kSkillShake], 1) << "role " << c.roleId;
        EXPECT_EQ(fight()->getAngerValue(), 0);
        run(0.5f);
        EXPECT_EQ(role->getStatus(), RoleStatus::stand);
        fight()->exitFight();
    }
}

TEST_F(BaseRoleTest, HurtWarriorIgnoresTheStickAndFurtherBlows) {
    enter();
    const int gold = user()->getCurrentMoney();
    role->playHurt(5);
    role->playHurt(5);
    // Two blows of 5 at rate 2 would cost 20; the second one is ignored while the first still
    // hurts, so only 10 is taken.
    EXPECT_EQ(user()->getCurrentMoney(), gold - 10);
    EXPECT_TRUE(called("createReduceMoney:10"));
    const engine::Vec2 at = role->getPosition();
    stick(JoyStickCommand::left);
    stick(JoyStickCommand::attack);
    EXPECT_EQ(role->getPosition(), at);
    EXPECT_EQ(role->getStatus(), RoleStatus::hurt);
    run(0.45f);
    EXPECT_EQ(role->getStatus(), RoleStatus::stand);
}

TEST_F(BaseRoleTest, TutorialStepsOfMovingAndStriking) {
    enter({-105, -120});
    guiding = true;
    guideStep = GuideStep_move;
    // To (-110, -120): screen (458, 200), inside the marked 80 × 40 at (428, 180).
    stick(JoyStickCommand::left);
    EXPECT_EQ(guideStep, GuideStep_strike);
    // The step advances on the press itself, before the strike has landed.
    stick(JoyStickCommand::attack);
    EXPECT_EQ(guideStep, GuideStep_gold);
}

}  // namespace
