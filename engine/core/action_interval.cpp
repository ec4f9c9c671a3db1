// Property tweens: each remembers the start value when it begins and interpolates linearly.
#include "engine/core/action_interval.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {
// The common tweens fit the one cache line a frame fetches of them.
static_assert(sizeof(MoveBy) == 64 && sizeof(ScaleTo) == 64 && sizeof(FadeTo) == 64 &&
              sizeof(RotateTo) == 64);

namespace {
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);  // rounded to nearest
}
}  // namespace

void MoveTo::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    from_ = t->getPosition();
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(from_ + (to_ - from_) * t);
}

void MoveBy::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    from_ = t->getPosition();
}
void MoveBy::update(float t) {
    if (target_) target_->setPosition(from_ + delta_ * t);
}

void ScaleTo::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(fromX_ + (toX_ - fromX_) * t);
    target_->setScaleY(fromY_ + (toY_ - fromY_) * t);
}

void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    toX_ = fromX_ * byX_;
    toY_ = fromY_ * byY_;
}

void RotateTo::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    from_ = std::fmod(t->getRotation(), 360.0f);
    diff_ = to_ - from_;
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(from_ + diff_ * t);
}

void RotateBy::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    from_ = t->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(from_ + by_ * t);
}

void FadeTo::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

void TintTo::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    from_ = t->getColor();
}
void TintTo::update(float t) {
    if (target_)
        target_->setColor(
            {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

void OrbitCamera::update(float t) {
    if (target_) target_->setOrbitAngle(angle_ + delta_ * t);
}

}  // namespace engine
