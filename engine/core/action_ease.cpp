// Easing curves; every curve maps 0 to 0 and 1 to 1.
#include "engine/core/action_ease.h"

#include <cmath>

namespace engine {

void EaseAction::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    inner_->startWithTarget(t);
}

void EaseAction::stop() {
    inner_->stop();
    FiniteTimeAction::stop();
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}
float EaseOut::ease(float t) const {
    return 1.0f - std::pow(1.0f - t, rate_);
}
float EaseInOut::ease(float t) const {
    if (t < 0.5f) return 0.5f * std::pow(2.0f * t, rate_);
    return 1.0f - 0.5f * std::pow(2.0f * (1.0f - t), rate_);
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
