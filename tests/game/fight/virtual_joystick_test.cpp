// The analogue stick on its own: the state a point gives (rim, dead zone, d-pad snapping), the touch zones
// that start, move and release a drag, and the skin that sizes the stick from its pictures and moves the
// thumb.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/widgets/sprite.h"
#include "game/fight/virtual_joystick.h"
#include "game/fight/virtual_joystick_skin.h"

using engine::Vec2;

namespace {
float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Compares each component within 1e-5, for velocities that come out of a square root and a
// division and need not be exact floats.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5);
    EXPECT_NEAR(got.y, want.y, 1e-5);
}
}  // namespace

// Touch tests go through the director's dispatcher rather than calling the stick directly, so
// SetUp puts the stick in a running scene and takes one step of zero time before the test body.
class VirtualJoystickTest : public ::testing::Test {
  protected:
    static constexpr float kRadius = 100;
    const Vec2 centre{300, 200};

    void SetUp() override {
        stick = VirtualJoystick::create();
        // The rect's origin is the stick's centre, not a corner, and half its width is the radius:
        // a width of 200 gives 100.
        stick->initWithRect(engine::Rect(centre.x, centre.y, 2 * kRadius, 2 * kRadius));
        auto scene = engine::Scene::create();
        scene->addChild(stick);
        director()->runWithScene(scene);
        director()->step(0);
    }
    // The director is a singleton, so the scene must be dropped here or it would carry over into
    // the next test.
    void TearDown() override { director()->reset(); }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // Window points relative to the stick's centre.
    void began(Vec2 offset) { director()->getTouchDispatcher()->touchBegan(1, centre + offset); }
    // All three helpers use touch id 1, so a began, moved and ended sequence is one finger.
    void moved(Vec2 offset) { director()->getTouchDispatcher()->touchMoved(1, centre + offset); }
    void ended(Vec2 offset) { director()->getTouchDispatcher()->touchEnded(1, centre + offset); }

    std::shared_ptr<VirtualJoystick> stick;
};

TEST_F(VirtualJoystickTest, StartsAtRestWithTheRectsRadius) {
    EXPECT_FLOAT_EQ(stick->getJoystickRadius(), kRadius);
    EXPECT_FLOAT_EQ(stick->getThumbRadius(), 32);
    EXPECT_EQ(stick->getPosition(), centre);
    EXPECT_TRUE(stick->getAutoCenter());
    EXPECT_FALSE(stick->getIsDPad());
    EXPECT_EQ(stick->getNumberOfDirections(), 4);
    EXPECT_FALSE(stick->getIsActive());
}

TEST_F(VirtualJoystickTest, PointsBeyondTheRimStayOnItAndTheDeadZoneStopsTheVelocity) {
    // This point is 500 from the centre, five times the radius, so it is pulled back to (60, 80).
    // Velocity is that point divided by the radius, (0.6, 0.8), and its angle is about 53.13°.
    stick->updateVelocity({300, 400});
    EXPECT_NEAR(length(stick->getStickPosition()), kRadius, 1e-3);
    EXPECT_NEAR(stick->getVelocity().x, 0.6f, 1e-5);
    EXPECT_NEAR(stick->getVelocity().y, 0.8f, 1e-5);
    EXPECT_NEAR(stick->getDegrees(), 53.1301, 1e-3);

    stick->updateVelocity({-50, 0});
    EXPECT_EQ(stick->getVelocity(), Vec2(-0.5f, 0));
    EXPECT_NEAR(stick->getDegrees(), 180, 1e-3);

    stick->setDeadRadius(10);
    // The length is exactly 10, so the edge of the dead zone still counts as dead. Velocity and
    // angle drop to zero, but the stick position keeps the point.
    stick->updateVelocity({6, -8});
    EXPECT_EQ(stick->getVelocity(), Vec2(0, 0));
    EXPECT_EQ(stick->getDegrees(), 0);
    EXPECT_EQ(stick->getStickPosition(), Vec2(6, -8));
}

TEST_F(VirtualJoystickTest, DPadSnapsToItsDirectionsOnTheRim) {
    stick->setIsDPad(true);
    EXPECT_TRUE(stick->getHasDeadzone());
    EXPECT_FLOAT_EQ(stick->getDeadRadius(), 10);
    stick->setNumberOfDirections(8);
    // Eight directions lie 45° apart, so 30° is nearer to 45° than to 0°; with the default four it
    // would snap to 0°. The point's length of 20 clears the dead radius of 10 and is then pushed
    // out to the rim.
    stick->updateVelocity({20 * std::cos(0.5236f), 20 * std::sin(0.5236f)});  // 30°
    EXPECT_NEAR(stick->getDegrees(), 45, 1e-3);
    EXPECT_NEAR(length(stick->getStickPosition()), kRadius, 1e-3);
}

TEST_F(VirtualJoystickTest, TouchZonesStartMoveAndReleaseTheDrag) {
    // 150 beyond the rim still starts a drag; further out does not.
    began({kRadius + 150, 0});
    EXPECT_TRUE(stick->getIsActive());
    EXPECT_EQ(stick->getVelocity(), Vec2(1, 0));
    ended({0, 0});
    EXPECT_FALSE(stick->getIsActive());
    EXPECT_EQ(stick->getVelocity(), Vec2(0, 0));

    began({kRadius + 210, 0});
    EXPECT_FALSE(stick->getIsActive());
    // Lifts the ignored finger so that the next began with the same id is a new touch.
    ended({kRadius + 210, 0});

    // Dragged far away and lifted there, the stick stays deflected where the finger last was in reach.
    began({0, 50});
    moved({0, kRadius + 150});
    moved({0, kRadius + 400});
    ended({0, kRadius + 400});
    EXPECT_TRUE(stick->getIsActive());
    expectNear(stick->getVelocity(), {0, 1});
    // The next touch in the activation circle takes over.
    began({-50, 0});
    expectNear(stick->getVelocity(), {-0.5f, 0});
    // The release zone reaches further than the activation circle: 350 from the centre still
    // releases, though a touch at 310 started nothing above.
    ended({-kRadius - 250, 0});
    EXPECT_FALSE(stick->getIsActive());
    EXPECT_EQ(stick->getVelocity(), Vec2(0, 0));
}

TEST_F(VirtualJoystickTest, ReleaseWithoutAutoCentreKeepsTheLastPoint) {
    stick->setAutoCenter(false);
    began({30, 40});
    // The lifting point itself is applied without a move before it: velocity becomes 60 / 100 =
    // 0.6 along x, not the (0.3, 0.4) of the first touch.
    ended({60, 0});
    EXPECT_FALSE(stick->getIsActive());
    expectNear(stick->getVelocity(), {0.6f, 0});
}

TEST(VirtualJoystickSkinTest, PicturesSetTheRadiiAndTheThumbFollowsTheStick) {
    engine::Director* director = engine::Director::getInstance();
    // There is no fixture here, so the test clears the shared director itself, before and after.
    director->reset();
    auto skin = VirtualJoystickSkin::create();
    auto background = engine::Sprite::create();
    background->setContentSize({180, 180});
    auto thumb = engine::Sprite::create();
    thumb->setContentSize({60, 60});
    // Scale counts towards the thumb's radius: 60 * 1.5 / 2 = 45.
    thumb->setScale(1.5f);
    skin->setBackgroundSprite(background);
    skin->setThumbSprite(thumb);
    EXPECT_EQ(skin->getContentSize(), engine::Size(180, 180));

    auto stick = VirtualJoystick::create();
    stick->initWithRect({0, 0, 0, 0});
    // A radius unlike the picture's, to show that setJoystick replaces it with half the
    // background's width, 180 / 2 = 90.
    stick->setJoystickRadius(200);
    skin->setJoystick(stick);
    EXPECT_FLOAT_EQ(stick->getJoystickRadius(), 90);
    EXPECT_FLOAT_EQ(stick->getThumbRadius(), 45);
    EXPECT_EQ(stick->getParent(), skin.get());

    auto scene = engine::Scene::create();
    scene->addChild(skin);
    director->runWithScene(scene);
    director->step(0);
    stick->updateVelocity({30, -20});
    // The thumb is read only after a frame has run. The point is about 36 long, inside the radius
    // of 90, so it arrives unclamped.
    director->step(1.0f / 60);
    EXPECT_EQ(thumb->getPosition(), Vec2(30, -20));

    // A replaced background leaves the layer.
    auto other = engine::Sprite::create();
    other->setContentSize({100, 100});
    skin->setBackgroundSprite(other);
    EXPECT_EQ(background->getParent(), nullptr);
    EXPECT_EQ(skin->getContentSize(), engine::Size(100, 100));
    director->reset();
}
