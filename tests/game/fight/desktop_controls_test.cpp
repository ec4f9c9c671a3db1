// The keyboard and gamepad state behind the desktop controls: which way the keys point the stick, keys of the
// same direction held together, repeats, the buttons, and the pad's stick with its dead zone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/fight/desktop_controls.h"

using engine::InputEvent;
using engine::Key;
using engine::PadButton;
using engine::Vec2;

namespace {
InputEvent keyEvent(Key k, bool down, bool repeat = false) {
    InputEvent ev;
    ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    ev.key = k;
    ev.repeat = repeat;
    return ev;
}
InputEvent padButton(PadButton b, bool down) {
    InputEvent ev;
    ev.type = down ? InputEvent::Type::PadButtonDown : InputEvent::Type::PadButtonUp;
    ev.button = b;
    return ev;
}
// The tests use axis 0 for sideways movement and axis 1 for up and down, where a positive value
// means down.
InputEvent padAxis(int axis, float value) {
    InputEvent ev;
    ev.type = InputEvent::Type::PadAxis;
    ev.axis = axis;
    ev.value = value;
    return ev;
}
}  // namespace

// Two directions at right angles give a vector of length 1, about 0.71 each way, so a diagonal is
// no stronger than a straight push. Opposite keys cancel out and leave whatever the other axis
// holds, and the action keys do not move the stick.
TEST(DesktopControls, KeysPointTheStickInEightDirections) {
    const float d = std::sqrt(0.5f);
    const struct {
        std::vector<Key> keys;
        Vec2 direction;
    } cases[] = {
        {{}, {0, 0}},
        {{Key::Right}, {1, 0}},
        {{Key::D}, {1, 0}},
        {{Key::Left}, {-1, 0}},
        {{Key::A}, {-1, 0}},
        {{Key::Up}, {0, 1}},
        {{Key::W}, {0, 1}},
        {{Key::Down}, {0, -1}},
        {{Key::S}, {0, -1}},
        {{Key::Up, Key::Right}, {d, d}},
        {{Key::W, Key::A}, {-d, d}},
        {{Key::Down, Key::A}, {-d, -d}},
        {{Key::S, Key::Right}, {d, -d}},
        {{Key::Left, Key::Right}, {0, 0}},
        {{Key::Left, Key::Right, Key::Up}, {0, 1}},
        {{Key::J, Key::K, Key::Escape}, {0, 0}},
    };
    for (const auto& c : cases) {
        // Every case starts with fresh controls, as no key is released at the end of one.
        DesktopControls controls;
        for (Key k : c.keys) controls.handle(keyEvent(k, true));
        const Vec2 v = controls.getStickDirection();
        EXPECT_NEAR(v.x, c.direction.x, 1e-6) << c.keys.size();
        EXPECT_NEAR(v.y, c.direction.y, 1e-6) << c.keys.size();
    }
}

TEST(DesktopControls, TwoKeysOfOneDirectionReleaseIndependently) {
    DesktopControls controls;
    controls.handle(keyEvent(Key::Left, true));
    controls.handle(keyEvent(Key::A, true));
    // A still points left, so the stick must stay. Keeping one flag per direction instead of one
    // per key would let go too early here.
    controls.handle(keyEvent(Key::Left, false));
    EXPECT_EQ(controls.getStickDirection(), Vec2(-1, 0));
    controls.handle(keyEvent(Key::A, false));
    EXPECT_EQ(controls.getStickDirection(), Vec2(0, 0));

    // The attack keys J and Space follow the same rule: the attack ends only when both are up.
    controls.handle(keyEvent(Key::J, true));
    controls.handle(keyEvent(Key::Space, true));
    controls.handle(keyEvent(Key::J, false));
    EXPECT_TRUE(controls.isAttackHeld());
    controls.handle(keyEvent(Key::Space, false));
    EXPECT_FALSE(controls.isAttackHeld());
}

TEST(DesktopControls, RepeatsChangeNothingAndReleaseAllLetsGo) {
    DesktopControls controls;
    // A repeat without a first press does not count as a press, so the skill stays off until the
    // real key-down below.
    controls.handle(keyEvent(Key::K, true, true));
    EXPECT_FALSE(controls.isSkillHeld());
    controls.handle(keyEvent(Key::K, true));
    controls.handle(keyEvent(Key::Up, true));
    // The skill and the direction come from keys and the attack from the pad, so releaseAll() has
    // to clear both devices.
    controls.handle(padButton(PadButton::A, true));
    EXPECT_TRUE(controls.isSkillHeld());
    EXPECT_TRUE(controls.isAttackHeld());
    controls.releaseAll();
    EXPECT_FALSE(controls.isSkillHeld());
    EXPECT_FALSE(controls.isAttackHeld());
    EXPECT_EQ(controls.getStickDirection(), Vec2(0, 0));
}

TEST(DesktopControls, PadStickAndButtons) {
    DesktopControls controls;
    controls.handle(padAxis(0, 0.6f));
    controls.handle(padAxis(1, 0.8f));
    // 0.6 and 0.8 make a deflection of exactly length 1, which passes unshortened. The vertical
    // sign is turned round, because the stick direction counts up as positive.
    EXPECT_EQ(controls.getStickDirection(), Vec2(0.6f, -0.8f));
    // Beyond the unit circle the deflection is cut to length 1.
    controls.handle(padAxis(0, 1));
    // Full deflection on both axes has a length of about 1.41. Only the length is checked after
    // the cut.
    controls.handle(padAxis(1, -1));
    const Vec2 v = controls.getStickDirection();
    EXPECT_NEAR(v.x * v.x + v.y * v.y, 1, 1e-6);
    // Inside the dead zone the stick rests.
    controls.handle(padAxis(0, 0.2f));
    // The deflection is now about 0.22 long, and the result must be exactly zero, not merely
    // small.
    controls.handle(padAxis(1, 0.1f));
    EXPECT_EQ(controls.getStickDirection(), Vec2(0, 0));
    // Keys win over the pad's stick.
    controls.handle(padAxis(0, -1));
    // The pad is still pushed fully left. The expected result is a full push to the right, so the
    // two are neither added nor cancelled.
    controls.handle(keyEvent(Key::Right, true));
    EXPECT_EQ(controls.getStickDirection(), Vec2(1, 0));

    controls.handle(padButton(PadButton::B, true));
    EXPECT_TRUE(controls.isSkillHeld());
    controls.handle(padButton(PadButton::B, false));
    EXPECT_FALSE(controls.isSkillHeld());
    // X is not an attack button, so pressing it must not start an attack.
    controls.handle(padButton(PadButton::X, true));
    EXPECT_FALSE(controls.isAttackHeld());
}
