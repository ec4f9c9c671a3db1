// The joystick layer in a running fight: the sector names, the state posted each frame and its first-match
// order over the controls held at once, the single "JoyStick_none" of a release, the anger gauge and the
// skill tip, the tutorial's button gating, the attack button greyed while the gold cannot pay a stroke, and
// the keyboard and gamepad standing in for the touch controls.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "game/data/scene_rule.h"
#include "game/data/system_config_rule.h"
#include "game/ui/tips_manager.h"
#include "tests/game/fight/hud_fight_test_support.h"

using engine::Key;
using engine::Vec2;

using JoyStickLayerTest = HudFightTest;

// Each sector spans 45 degrees around its direction, with the lower edge included and the upper
// one left out: 22.5 is already rightUp and 67.5 already up. The right sector wraps through zero,
// so it takes 337.5 and above as well as everything below 22.5.
TEST(JoyStickSectors, AnglesNameTheirSector) {
    const struct {
        double degrees;
        JoyStickCommand state;
    } cases[] = {
        {0, JoyStickCommand::right},         {22.4999, JoyStickCommand::right},
        {22.5, JoyStickCommand::rightUp},    {67.5, JoyStickCommand::up},
        {112.5, JoyStickCommand::leftUp},    {157.5, JoyStickCommand::left},
        {202.5, JoyStickCommand::leftDown},  {247.5, JoyStickCommand::down},
        {292.5, JoyStickCommand::rightDown}, {337.4999, JoyStickCommand::rightDown},
        {337.5, JoyStickCommand::right},     {359.9, JoyStickCommand::right},
    };
    for (const auto& c : cases) EXPECT_EQ(JoyStickLayer::commandForAngle(c.degrees), c.state) << c.degrees;
}

// The x positions keep a fixed distance from the window's edges, measured from its middle. At a
// width of 1136 the half is 568, so the stick stands at -568 + 130 = -438 and the attack button at
// 568 - 100 = 468. At 960 the same distances give -350 and 380, while the heights do not change.
TEST_F(JoyStickLayerTest, LayoutFollowsTheWindowWidth) {
    openHud();
    JoyStickLayer* layer = controls();
    EXPECT_EQ(layer->getSkin()->getPosition(), Vec2(-438, -200));
    EXPECT_EQ(layer->getAttackButton()->getPosition(), Vec2(468, -230));
    EXPECT_EQ(layer->getSkillButton()->getPosition(), Vec2(328, -200));
    EXPECT_EQ(JoyStickLayer::skinPosition(960), Vec2(-350, -200));
    EXPECT_EQ(JoyStickLayer::attackPosition(960), Vec2(380, -230));
    EXPECT_EQ(JoyStickLayer::skillPosition(960), Vec2(240, -200));
    // The drawn disc sets the radius, over the 200 asked for first.
    EXPECT_FLOAT_EQ(layer->getJoystick()->getJoystickRadius(),
                    layer->getSkin()->getBackgroundSprite()->getContentSize().width / 2);
}

// Each call of frame() steps once and returns just that frame's commands, so a one-entry list also
// proves that nothing was posted twice.
TEST_F(JoyStickLayerTest, DragPostsItsSectorEveryFrameAndReleasePostsNoneOnce) {
    openHud();
    const float r = controls()->getJoystick()->getJoystickRadius();
    auto* touches = director()->getTouchDispatcher();
    // Equal offsets in x and y make 45 degrees, the middle of the rightUp sector.
    touches->touchBegan(1, stickPoint({r / 2, r / 2}));
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::rightUp});
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::rightUp});
    touches->touchMoved(1, stickPoint({-r, 0}));
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::left});
    touches->touchEnded(1, stickPoint({-r, 0}));
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::none});
    // Further frames stay silent, so none is posted as the end of a movement and not as a lasting
    // idle state.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(frame().empty());
}

TEST_F(JoyStickLayerTest, TouchOutsideEveryControlPostsNothing) {
    openHud();
    const Vec2 warrior = scene()->getRole()->getPosition();
    auto* touches = director()->getTouchDispatcher();
    // The middle of the field, far from the stick's wide reach and from the buttons.
    const Vec2 middle(568, 400);
    touches->touchBegan(1, middle);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(frame().empty());
    // A touch that began outside the controls must not be taken up by one of them when it moves.
    touches->touchMoved(1, middle + Vec2(40, -40));
    touches->touchEnded(1, middle + Vec2(40, -40));
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(scene()->getRole()->getPosition(), warrior);
}

// One command goes out per frame, chosen in the order attack, skill, stick. Touch 1 holds the
// stick, 2 the attack button and 3 the skill button, so each case can combine them freely.
TEST_F(JoyStickLayerTest, ControlsHeldTogetherFollowTheFirstMatch) {
    openHud();
    // The skill button needs full anger before it can be held, and the frame after this lets the
    // layer enable it.
    fight()->addAnger(1000);
    director()->step(kFrame);
    ASSERT_TRUE(controls()->getSkillButton()->isEnabled());
    const float r = controls()->getJoystick()->getJoystickRadius();
    const Vec2 attack = windowPoint(controls()->getAttackButton());
    const Vec2 skill = windowPoint(controls()->getSkillButton());
    const struct {
        bool stick, attack, skill;
        JoyStickCommand state;
    } cases[] = {
        {true, true, false, JoyStickCommand::attack},
        {true, false, true, JoyStickCommand::skill},
        {false, true, true, JoyStickCommand::attack},
        {true, true, true, JoyStickCommand::attack},
    };
    auto* touches = director()->getTouchDispatcher();
    for (const auto& c : cases) {
        if (c.stick) touches->touchBegan(1, stickPoint({r, 0}));
        if (c.attack) touches->touchBegan(2, attack);
        if (c.skill) touches->touchBegan(3, skill);
        EXPECT_EQ(frame(), std::vector<JoyStickCommand>{c.state}) << c.stick << c.attack << c.skill;
        if (c.stick) touches->touchEnded(1, stickPoint());
        if (c.attack) touches->touchEnded(2, attack);
        if (c.skill) touches->touchEnded(3, skill);
        // This frame takes up the releases, so that a none they cause does not land in the next
        // case.
        frame();
    }
}

// Since attack wins the frame's single command, the stick's direction is never posted and the
// warrior gets no order to walk.
TEST_F(JoyStickLayerTest, HoldingAttackWithTheStickDeflectedKeepsTheWarriorInPlace) {
    openHud();
    clearField();
    const float r = controls()->getJoystick()->getJoystickRadius();
    auto* touches = director()->getTouchDispatcher();
    touches->touchBegan(1, stickPoint({r, 0}));
    touches->touchBegan(2, windowPoint(controls()->getAttackButton()));
    // The touches alone post nothing until a frame is stepped, so this is still the position
    // before the first command.
    const Vec2 before = scene()->getRole()->getPosition();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::attack});
    EXPECT_EQ(scene()->getRole()->getPosition(), before);
}

// getAnger is a fraction of the skill's cost and the gauge a percentage, hence the factor of 100.
TEST_F(JoyStickLayerTest, PartialAngerFillsTheGaugeKeepsTheSkillOffAndATapExplains) {
    openHud();
    const int cost = scene()->getRole()->getSkillCost();
    ASSERT_GT(cost, 0);
    // The integer division may drop part of a point, so the gauge can lie up to one point below 40
    // percent, and the tolerance of 100 / cost allows for that. With a cost of 12, for example, 24
    // / 5 gives 4 points, or 33.3 percent, within 8.3 of 40.
    fight()->addAnger(cost * 2 / 5);
    director()->step(kFrame);
    JoyStickLayer* layer = controls();
    EXPECT_NEAR(layer->getAngerGauge()->getPercentage(), fight()->getAnger() * 100, 1e-3);
    EXPECT_NEAR(layer->getAngerGauge()->getPercentage(), 40, 100.0 / cost);
    EXPECT_FALSE(layer->getSkillButton()->isEnabled());

    // The button is disabled, yet a tap on it still has an effect: it brings up the tip and posts
    // no command.
    tap(windowPoint(layer->getSkillButton()));
    ASSERT_TRUE(TipsManager::getInstance()->isShowing());
    EXPECT_TRUE(frame().empty());

    // A full cost on top of the part already there is more than the skill needs, and the gauge
    // stops at 100.
    fight()->addAnger(cost);
    director()->step(kFrame);
    EXPECT_TRUE(layer->getSkillButton()->isEnabled());
    EXPECT_FLOAT_EQ(layer->getAngerGauge()->getPercentage(), 100);
}

// No anger is added in this test, so at GuideStep_skillRelease the tutorial step by itself enables
// the skill button.
TEST_F(JoyStickLayerTest, TutorialStepsGateTheButtons) {
    openHud();
    for (int i = GuideStep_begin; i <= GuideStep_help; ++i) {
        const auto step = static_cast<GuideStep>(i);
        guideAt(step);
        // The buttons take up the new tutorial step during a frame, so one has to pass before they
        // are read.
        director()->step(kFrame);
        const bool attack = step == GuideStep_strike || step == GuideStep_gold ||
                            step == GuideStep_skillSoldier || step == GuideStep_skillRelease;
        EXPECT_EQ(controls()->getAttackButton()->isEnabled(), attack) << "step " << step;
        EXPECT_EQ(controls()->getSkillButton()->isEnabled(), step == GuideStep_skillRelease)
            << "step " << step;
    }
    // A disabled attack button cannot be held, so nothing is struck.
    guideAt(GuideStep_secondWave);
    // The loop ended on GuideStep_help, which also disables the attack button, so the button is
    // already off when this touch arrives.
    director()->getTouchDispatcher()->touchBegan(2, windowPoint(controls()->getAttackButton()));
    EXPECT_TRUE(frame().empty());
}

// Arrows and letters can be mixed in one direction, J and Space both strike, and attack wins over
// skill and movement just as it does with touches.
TEST_F(JoyStickLayerTest, KeysAndPadWorkTheControlsAsTouchesWould) {
    openHud();
    clearField();
    // The case with K and Up needs this anger, since a key cannot work a disabled skill button.
    fight()->addAnger(1000);
    const struct {
        std::vector<Key> keys;
        JoyStickCommand state;
    } cases[] = {
        {{Key::Right}, JoyStickCommand::right},
        {{Key::A}, JoyStickCommand::left},
        {{Key::Up, Key::Left}, JoyStickCommand::leftUp},
        {{Key::W, Key::D}, JoyStickCommand::rightUp},
        {{Key::Down, Key::D}, JoyStickCommand::rightDown},
        {{Key::S}, JoyStickCommand::down},
        {{Key::J}, JoyStickCommand::attack},
        {{Key::Space, Key::Left}, JoyStickCommand::attack},
        {{Key::K, Key::Up}, JoyStickCommand::skill},
        {{Key::J, Key::K}, JoyStickCommand::attack},
    };
    for (const auto& c : cases) {
        // All keys of a case go down before the frame, so a pair is read as one diagonal and not
        // as two directions in turn.
        for (Key k : c.keys) key(k, true);
        EXPECT_EQ(frame(), std::vector<JoyStickCommand>{c.state}) << joyStickStateName(c.state);
        for (Key k : c.keys) key(k, false);
        frame();
        frame();
        // Let a strike or skill started by the case end before the next.
        run(2);
    }
    EXPECT_TRUE(frame().empty());

    // A stick moved by keys is deflected fully: the velocity has length 1, diagonals included.
    key(Key::Up, true);
    key(Key::Right, true);
    frame();
    // Each part is about 0.707, and the squares add up to 1. Without the scaling two keys would
    // give a length of about 1.41.
    const Vec2 v = controls()->getJoystick()->getVelocity();
    EXPECT_NEAR(v.x * v.x + v.y * v.y, 1, 1e-5);
    EXPECT_NEAR(controls()->getJoystick()->getDegrees(), 45, 1e-3);
    key(Key::Up, false);
    key(Key::Right, false);
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::none});
    EXPECT_TRUE(frame().empty());

    // The pad's left stick, y pointing down as devices report it; a resting stick's drift counts for nothing.
    padAxis(0, 0.7f);
    padAxis(1, -0.7f);
    // The negative y of the pad means up, so 0.7 and -0.7 make the 45 degrees of rightUp.
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::rightUp});
    padAxis(0, 0.1f);
    padAxis(1, 0.05f);
    // Values this small count as a centred stick, so the change ends the movement with a single
    // none.
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::none});
    EXPECT_TRUE(frame().empty());
}

// Three things hold a key back here in turn: missing anger, the tutorial step and the pause.
TEST_F(JoyStickLayerTest, KeysCannotPressADisabledButtonNorPlayUnderAPausedFight) {
    openHud();
    clearField();
    key(Key::K, true);
    EXPECT_TRUE(frame().empty());
    key(Key::K, false);

    // No frame runs between this change and the key press, so the gate has to work in the very
    // frame that follows.
    guideAt(GuideStep_firstWave);
    key(Key::J, true);
    EXPECT_TRUE(frame().empty());
    key(Key::J, false);
    // The tutorial has to be off again, or its gating could hide what the pause does.
    guideOff();

    fight()->pauseFight();
    key(Key::Left, true);
    key(Key::J, true);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(frame().empty());
    fight()->resumeFight();
    // Keys held through the pause were let go; pressing again plays on.
    EXPECT_TRUE(frame().empty());
    // Left has to go up and down again before it counts, because the pause let go of it.
    key(Key::Left, false);
    key(Key::Left, true);
    // J has had no release since the pause. Attack would win over left, so this result also shows
    // that the held J no longer counts.
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::left});
}

// Keys and finger move the same stick, and the latest event decides where it stands.
TEST_F(JoyStickLayerTest, ReleasingKeysLeavesAStickHeldByAFinger) {
    openHud();
    const float r = controls()->getJoystick()->getJoystickRadius();
    director()->getTouchDispatcher()->touchBegan(1, stickPoint({0, -r}));
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::down});
    key(Key::Right, true);
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::right});
    key(Key::Right, false);
    // The finger still holds the stick and has not moved, so the key's release neither centres it
    // nor posts none. The direction set by the key stays until the next touch event.
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::right});
    director()->getTouchDispatcher()->touchMoved(1, stickPoint({0, -r}));
    EXPECT_EQ(frame(), std::vector<JoyStickCommand>{JoyStickCommand::down});
}

// A stroke costs the configured attack cost times the battlefield's magnification, and holding
// exactly that much is enough to enable the button.
TEST_F(JoyStickLayerTest, TheAttackButtonIsGreyWhileTheGoldCannotPayAStroke) {
    openHud();
    clearField();
    const int stroke = SystemConfigRule::getInstance()->getAttackCost() *
                       SceneRule::getInstance()->getSceneMagnification(kBattlefield);
    ASSERT_GT(stroke, 0);
    engine::Button* attack = controls()->getAttackButton();
    EXPECT_NE(attack->getBackgroundForState(engine::Control::State::Disabled),
              attack->getBackgroundForState(engine::Control::State::Normal))
        << "the disabled state has a face of its own";

    struct Case {
        int gold;
        bool enabled;
    };
    // The cases alternate between too little and enough, so each one has to switch the button over
    // from the state before.
    for (const Case& c :
         {Case{stroke - 1, false}, Case{stroke, true}, Case{0, false}, Case{stroke * 3, true}}) {
        SCOPED_TRACE(c.gold);
        user()->setCurrentMoney(c.gold);
        director()->step(kFrame);
        EXPECT_EQ(attack->isEnabled(), c.enabled);
        EXPECT_EQ(attack->getBackgroundForState(engine::Control::State::Disabled)->isVisible(), !c.enabled);
    }

    // Short of a stroke, neither a finger nor the key strikes, and the gold stays.
    user()->setCurrentMoney(stroke - 1);
    director()->step(kFrame);
    director()->getTouchDispatcher()->touchBegan(2, windowPoint(attack));
    key(Key::J, true);
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(frame().empty());
    EXPECT_EQ(user()->getCurrentMoney(), stroke - 1);
    director()->getTouchDispatcher()->touchEnded(2, windowPoint(attack));
    key(Key::J, false);

    // The tutorial's own gating still holds on top of the gold.
    user()->setCurrentMoney(stroke - 1);
    // GuideStep_strike is one of the steps that allow the attack button, so it is the gold, one
    // short of a stroke, that keeps it disabled.
    guideAt(GuideStep_strike);
    director()->step(kFrame);
    EXPECT_FALSE(attack->isEnabled());
}
