// Property tweens: each remembers the start value when it begins and interpolates linearly.
#include "engine/core/action_interval.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action_program.h"
#include "engine/core/node.h"

namespace engine {
// The common tweens fit the one cache line a frame fetches of them.
static_assert(sizeof(MoveBy) == 64 && sizeof(ScaleTo) == 64 && sizeof(FadeTo) == 64 &&
              sizeof(RotateTo) == 64);

namespace {
// A tween's record with its fixed values.
bool appendTween(std::vector<FlatStep>& out, FlatStep::Kind kind, const FiniteTimeAction& a,
                 std::initializer_list<float> to, std::initializer_list<float> extra = {}) {
    FlatStep s = FlatStep::timed(kind, a);
    std::copy(to.begin(), to.end(), s.tween.to);
    std::copy(extra.begin(), extra.end(), s.tween.extra);
    out.push_back(s);
    return true;
}
}  // namespace

bool MoveTo::appendFlat(std::vector<FlatStep>& out) const {
    return appendTween(out, FlatStep::kMoveTo, *this, {to_.x, to_.y});
}
bool MoveBy::appendFlat(std::vector<FlatStep>& out) const {
    return appendTween(out, FlatStep::kMoveBy, *this, {delta_.x, delta_.y});
}
bool ScaleTo::appendFlat(std::vector<FlatStep>& out) const {
    return appendTween(out, FlatStep::kScaleTo, *this, {toX_, toY_});
}
bool ScaleBy::appendFlat(std::vector<FlatStep>& out) const {
    return appendTween(out, FlatStep::kScaleBy, *this, {}, {byX_, byY_});
}
bool RotateTo::appendFlat(std::vector<FlatStep>& out) const {
    return appendTween(out, FlatStep::kRotateTo, *this, {to_});
}
bool RotateBy::appendFlat(std::vector<FlatStep>& out) const {
    return appendTween(out, FlatStep::kRotateBy, *this, {by_});
}
bool FadeTo::appendFlat(std::vector<FlatStep>& out) const {
    return appendTween(out, FlatStep::kFadeTo, *this, {static_cast<float>(to_)});
}
bool TintTo::appendFlat(std::vector<FlatStep>& out) const {
    return appendTween(out, FlatStep::kTintTo, *this,
                       {static_cast<float>(to_.r), static_cast<float>(to_.g), static_cast<float>(to_.b)});
}
bool DelayTime::appendFlat(std::vector<FlatStep>& out) const {
    return appendTween(out, FlatStep::kDelay, *this, {});
}
bool OrbitCamera::appendFlat(std::vector<FlatStep>& out) const {
    FlatStep s = FlatStep::timed(FlatStep::kOrbit, *this);
    s.tween.from[0] = angle_;
    s.tween.to[0] = delta_;
    out.push_back(s);
    return true;
}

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
