// The analogue stick's state and touch handling.
#include "game/fight/virtual_joystick.h"

#include <cmath>
#include <numbers>

#include "engine/core/director.h"
#include "game/data/game_utils.h"

using namespace engine;

void VirtualJoystick::initWithRect(Rect rect) {
    stickPosition_ = {0, 0};
    degrees_ = 0;
    velocity_ = {0, 0};
    autoCenter_ = true;
    isDPad_ = false;
    hasDeadzone_ = false;
    numberOfDirections_ = 4;
    active_ = false;
    setJoystickRadius(rect.size.width / 2);
    setThumbRadius(32);
    setDeadRadius(0);
    setPosition(rect.origin);
}

void VirtualJoystick::setJoystickRadius(float r) {
    joystickRadius_ = r;
    joystickRadiusSq_ = r * r;
}

void VirtualJoystick::setThumbRadius(float r) {
    thumbRadius_ = r;
    thumbRadiusSq_ = r * r;
}

void VirtualJoystick::setDeadRadius(float r) {
    deadRadius_ = r;
    deadRadiusSq_ = r * r;
}

void VirtualJoystick::setIsDPad(bool on) {
    isDPad_ = on;
    if (on) {
        hasDeadzone_ = true;
        setDeadRadius(kDPadDeadRadius);
    }
}

void VirtualJoystick::updateVelocity(Vec2 p) {
    const float d2 = p.x * p.x + p.y * p.y;
    if (d2 <= deadRadiusSq_) {
        velocity_ = {0, 0};
        degrees_ = 0;
        stickPosition_ = p;
        return;
    }
    float angle = std::atan2(p.y, p.x);
    if (angle < 0) angle += 2 * std::numbers::pi_v<float>;
    if (isDPad_ && numberOfDirections_ > 0) {
        const float sector = 2 * std::numbers::pi_v<float> / static_cast<float>(numberOfDirections_);
        angle = tessarind::round(angle / sector) * sector;
    }
    if (d2 > joystickRadiusSq_ || isDPad_) p = Vec2(std::cos(angle), std::sin(angle)) * joystickRadius_;
    // A zero radius has no rim to measure the stick against.
    velocity_ = joystickRadius_ > 0 ? p * (1 / joystickRadius_) : Vec2(0, 0);
    degrees_ = angle * 180 / std::numbers::pi_v<float>;
    stickPosition_ = p;
}

void VirtualJoystick::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    auto alive = [this] { return weak_from_this().lock(); };
    auto each = [this, alive](void (VirtualJoystick::*fn)(const std::vector<Touch*>&)) {
        return [this, alive, fn](const std::vector<Touch*>& t) {
            auto keep = alive();
            (this->*fn)(t);
        };
    };
    Director::getInstance()->getTouchDispatcher()->addStandard(
        this, kTouchPriority,
        {each(&VirtualJoystick::touchesBegan), each(&VirtualJoystick::touchesMoved),
         each(&VirtualJoystick::touchesEnded), each(&VirtualJoystick::touchesEnded)});
}

void VirtualJoystick::onExit() {
    Director::getInstance()->getTouchDispatcher()->remove(this);
    Node::onExit();
}

namespace {
bool insideSquare(Vec2 p, float half) {
    return std::fabs(p.x) <= half && std::fabs(p.y) <= half;
}
}  // namespace

void VirtualJoystick::touchesBegan(const std::vector<Touch*>& touches) {
    const float reach = joystickRadius_ + kActiveMargin;
    for (const Touch* t : touches) {
        const Vec2 p = convertToNodeSpace(t->getLocation());
        if (insideSquare(p, reach) && p.x * p.x + p.y * p.y < reach * reach) {
            active_ = true;
            updateVelocity(p);
        }
    }
}

void VirtualJoystick::touchesMoved(const std::vector<Touch*>& touches) {
    if (!active_) return;
    const float reach = joystickRadius_ + kActiveMargin;
    for (const Touch* t : touches) {
        const Vec2 p = convertToNodeSpace(t->getLocation());
        if (insideSquare(p, reach)) updateVelocity(p);
    }
}

void VirtualJoystick::touchesEnded(const std::vector<Touch*>& touches) {
    if (!active_) return;
    const float reach = joystickRadius_ + kReleaseMargin;
    for (const Touch* t : touches) {
        const Vec2 p = convertToNodeSpace(t->getLocation());
        if (insideSquare(p, reach)) {
            updateVelocity(autoCenter_ ? Vec2(0, 0) : p);
            active_ = false;
        }
    }
}
