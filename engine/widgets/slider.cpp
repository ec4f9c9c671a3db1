// Slider layout, value and touch tracking.
#include "engine/widgets/slider.h"

#include <algorithm>

namespace engine {

Slider::Slider(SpritePtr track, SpritePtr progress, SpritePtr thumb)
    : track_(std::move(track)), thumb_(std::move(thumb)), progressSprite_(std::move(progress)) {
    anchor_ = {0.5f, 0.5f};
}

bool Slider::init() {
    if (!track_ || !thumb_ || !progressSprite_) return false;
    progress_ = ProgressBar::create(progressSprite_);
    progress_->setMidpoint({0, 0.5f});
    progress_->setBarChangeRate({1, 0});
    Size t = track_->getContentSize();
    setContentSize(Size(t.width, std::max(t.height, thumb_->getContentSize().height)));
    addChild(track_, 0);
    addChild(progress_, 1);
    addChild(thumb_, 2);
    needsLayout();
    return Control::init();
}

void Slider::setValue(float v) {
    v = std::clamp(v, min_, max_);
    if (v == value_) return;
    value_ = v;
    needsLayout();
    sendEvents(ControlEvent::ValueChanged);
}

void Slider::setMinimumValue(float v) {
    min_ = v;
    max_ = std::max(max_, min_);
    setValue(value_);
    needsLayout();
}

void Slider::setMaximumValue(float v) {
    max_ = v;
    min_ = std::min(min_, max_);
    setValue(value_);
    needsLayout();
}

void Slider::needsLayout() {
    if (!progress_) return;
    Size s = getContentSize();
    float frac = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    track_->setAnchorPoint({0.5f, 0.5f});
    track_->setPosition(s.width / 2, s.height / 2);
    progress_->setPosition(s.width / 2, s.height / 2);
    // The progress ends under the thumb whatever the value: at frac × width, which lies within the thumb.
    progress_->setPercentage(frac * 100);
    thumb_->setAnchorPoint({0.5f, 0.5f});
    thumb_->setPosition(thumbInset() + frac * thumbTravel(), s.height / 2);
    // The thumb darkens while held or when the slider is disabled.
    thumb_->setColor(isHighlighted() || !isEnabled() ? Color3B{160, 160, 160} : colors::white);
}

bool Slider::isTouchInside(const Touch& t) const {
    Vec2 p = convertToNodeSpace(t.getLocation());
    Size s = getContentSize();
    float half = thumb_->getContentSize().width / 2;
    return Rect(-half, 0, s.width + 2 * half, s.height).containsPoint(p);
}

float Slider::thumbInset() const {
    return std::min(thumb_->getContentSize().width, getContentSize().width) / 2;
}

float Slider::thumbTravel() const {
    return std::max(0.0f, getContentSize().width - 2 * thumbInset());
}

float Slider::valueAt(const Touch& t) const {
    const float travel = thumbTravel();
    const float x = convertToNodeSpace(t.getLocation()).x - thumbInset();
    const float frac = travel > 0 ? std::clamp(x / travel, 0.0f, 1.0f) : 0;
    // The ends are exact: a finger anywhere over the thumb at an end gives the bound itself.
    if (frac <= 0) return min_;
    if (frac >= 1) return max_;
    return min_ + frac * (max_ - min_);
}

bool Slider::touchBegan(Touch& t) {
    if (!isEnabled() || !isVisibleOnStage() || !isTouchInside(t)) return false;
    tracking_ = true;
    setHighlighted(true);
    setValue(valueAt(t));
    return true;
}

void Slider::touchMoved(Touch& t) {
    if (!tracking_ || !isEnabled()) return;
    setValue(valueAt(t));
}

void Slider::touchEnded(Touch& t) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    if (isEnabled()) setValue(valueAt(t));
}

void Slider::touchCancelled(Touch&) {
    tracking_ = false;
    setHighlighted(false);
}

}  // namespace engine
