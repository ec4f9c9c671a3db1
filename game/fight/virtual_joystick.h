// An invisible analogue stick. It follows the fingers touching near it (every touch of a touch event, in a
// zone much larger than the drawn disc) and keeps the thumb's offset from the centre, a velocity of length at
// most 1 and an angle in degrees. It recentres when a finger lifts reasonably close to it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "engine/core/touch.h"

class VirtualJoystick : public engine::Node {
  public:
    // How far beyond the rim a touch still starts or moves the stick, and lifts it.
    static constexpr float kActiveMargin = 200;
    static constexpr float kReleaseMargin = 300;
    static constexpr int kTouchPriority = 1;
    // The dead radius a d-pad switches on.
    static constexpr float kDPadDeadRadius = 10;

    static std::shared_ptr<VirtualJoystick> create() { return make<VirtualJoystick>(); }

    // Resting stick, auto centre on, analogue, no dead zone, 4 directions; radius half the rect's width,
    // thumb radius 32; placed at the rect's origin.
    void initWithRect(engine::Rect rect);

    void setJoystickRadius(float r);
    void setThumbRadius(float r);
    void setDeadRadius(float r);
    // Switching the d-pad on also switches the dead zone on with a dead radius of 10.
    void setIsDPad(bool on);
    void setAutoCenter(bool on) { autoCenter_ = on; }
    void setHasDeadzone(bool on) { hasDeadzone_ = on; }
    void setNumberOfDirections(int n) { numberOfDirections_ = n; }

    engine::Vec2 getStickPosition() const { return stickPosition_; }
    float getDegrees() const { return degrees_; }
    engine::Vec2 getVelocity() const { return velocity_; }
    bool getAutoCenter() const { return autoCenter_; }
    bool getIsDPad() const { return isDPad_; }
    bool getHasDeadzone() const { return hasDeadzone_; }
    int getNumberOfDirections() const { return numberOfDirections_; }
    float getJoystickRadius() const { return joystickRadius_; }
    float getThumbRadius() const { return thumbRadius_; }
    float getDeadRadius() const { return deadRadius_; }
    bool getIsActive() const { return active_; }

    // Recomputes stick position, velocity and angle from a point in the joystick's own coordinates.
    void updateVelocity(engine::Vec2 point);

    // Registers as a multi-touch handler of priority 1.
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    const char* typeName() const override { return "VirtualJoystick"; }

    void touchesBegan(const std::vector<engine::Touch*>& touches);
    void touchesMoved(const std::vector<engine::Touch*>& touches);
    void touchesEnded(const std::vector<engine::Touch*>& touches);

  private:
    float joystickRadiusSq_ = 0, thumbRadiusSq_ = 0, deadRadiusSq_ = 0;
    engine::Vec2 stickPosition_;
    float degrees_ = 0;
    engine::Vec2 velocity_;
    bool autoCenter_ = true;
    bool isDPad_ = false;
    bool hasDeadzone_ = false;
    int numberOfDirections_ = 4;
    float joystickRadius_ = 0, thumbRadius_ = 0, deadRadius_ = 0;
    bool active_ = false;
};
