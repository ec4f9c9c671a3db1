// Easing curves; every curve maps 0 to 0 and 1 to 1.
#include "engine/core/action_ease.h"

#include <cmath>

#include "engine/core/action_program.h"

namespace engine {

void EaseAction::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    inner_->startWithTarget(t);
}

void EaseAction::stop() {
    inner_->stop();
    FiniteTimeAction::stop();
}

bool EaseAction::appendEase(std::vector<FlatStep>& out, uint8_t kind) const {
    size_t self = out.size();
    FlatStep s = FlatStep::timed(static_cast<FlatStep::Kind>(kind), *this);
    s.rate = rate_;
    out.push_back(s);
    if (!inner_->appendFlat(out)) return false;
    out[self].size = static_cast<uint16_t>(out.size() - self);
    return out.size() - self <= UINT16_MAX;
}

float EaseIn::curve(float t, float rate) {
    return std::pow(t, rate);
}
float EaseOut::curve(float t, float rate) {
    return 1.0f - std::pow(1.0f - t, rate);
}
float EaseInOut::curve(float t, float rate) {
    if (t < 0.5f) return 0.5f * std::pow(2.0f * t, rate);
    return 1.0f - 0.5f * std::pow(2.0f * (1.0f - t), rate);
}
float EaseIn::ease(float t) const {
    return curve(t, rate_);
}
float EaseOut::ease(float t) const {
    return curve(t, rate_);
}
float EaseInOut::ease(float t) const {
    return curve(t, rate_);
}
bool EaseIn::appendFlat(std::vector<FlatStep>& out) const {
    return appendEase(out, FlatStep::kEaseIn);
}
bool EaseOut::appendFlat(std::vector<FlatStep>& out) const {
    return appendEase(out, FlatStep::kEaseOut);
}
bool EaseInOut::appendFlat(std::vector<FlatStep>& out) const {
    return appendEase(out, FlatStep::kEaseInOut);
}

ActionPtr EaseIn::clone() const {
    return create(std::static_pointer_cast<FiniteTimeAction>(inner_->clone()), rate_);
}
ActionPtr EaseOut::clone() const {
    return create(std::static_pointer_cast<FiniteTimeAction>(inner_->clone()), rate_);
}
ActionPtr EaseInOut::clone() const {
    return create(std::static_pointer_cast<FiniteTimeAction>(inner_->clone()), rate_);
}

}  // namespace engine
