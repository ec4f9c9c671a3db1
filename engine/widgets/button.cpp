// Push button states, layout and touch handling.
#include "engine/widgets/button.h"

#include <algorithm>

#include "engine/core/action_interval.h"

namespace engine {

std::shared_ptr<Button> Button::create(const std::string& title, const std::string& fontName, float fontSize,
                                       NineSliceSpritePtr background) {
    auto b = create(title, fontName, fontSize);
    if (b) b->setBackgroundForState(std::move(background), State::Normal);
    return b;
}

Button::Button(std::string title, std::string fontName, float fontSize)
    : fontName_(std::move(fontName)), fontSize_(fontSize) {
    anchor_ = {0.5f, 0.5f};
    titles_[index(State::Normal)] = std::move(title);
    titleColors_[index(State::Normal)] = colors::white;
}

bool Button::init() {
    label_ = Label::create(*titles_[index(State::Normal)], fontName_, fontSize_);
    if (!label_) return false;
    addChild(label_, 1);
    needsLayout();
    return Control::init();
}

void Button::setTitleForState(const std::string& title, State s) {
    titles_[index(s)] = title;
    needsLayout();
}

std::string Button::getTitleForState(State s) const {
    const auto& t = titles_[index(s)];
    return t ? *t : titles_[index(State::Normal)].value_or(std::string());
}

void Button::setTitleColorForState(Color3B c, State s) {
    titleColors_[index(s)] = c;
    needsLayout();
}

Color3B Button::getTitleColorForState(State s) const {
    const auto& c = titleColors_[index(s)];
    return c ? *c : titleColors_[index(State::Normal)].value_or(colors::white);
}

void Button::setBackgroundForState(NineSliceSpritePtr background, State s) {
    NineSliceSpritePtr old = backgrounds_[index(s)];
    backgrounds_[index(s)] = background;
    auto used = [this](const NineSliceSpritePtr& b) {
        return std::find(backgrounds_.begin(), backgrounds_.end(), b) != backgrounds_.end();
    };
    if (old && old != background && !used(old)) removeChild(old.get());
    if (background && background->getParent() != this) addChild(background, 0);
    needsLayout();
}

NineSliceSpritePtr Button::getBackgroundForState(State s) const {
    const auto& b = backgrounds_[index(s)];
    return b ? b : backgrounds_[index(State::Normal)];
}

void Button::setPreferredSize(Size s) {
    preferredSize_ = s;
    needsLayout();
}

void Button::needsLayout() {
    if (!label_) return;
    State s = getState();
    label_->setString(getTitleForState(s));
    label_->setColor(getTitleColorForState(s));
    Size text = label_->getContentSize();
    Size bg(preferredSize_.width > 0 ? preferredSize_.width : text.width + 2 * kMarginH,
            preferredSize_.height > 0 ? preferredSize_.height : text.height + 2 * kMarginV);
    Size size(std::max(bg.width, text.width), std::max(bg.height, text.height));
    setContentSize(size);
    Vec2 centre(size.width / 2, size.height / 2);
    shownBackground_ = getBackgroundForState(s);
    for (const auto& b : backgrounds_) {
        if (!b) continue;
        b->setPreferredSize(bg);
        b->setAnchorPoint({0.5f, 0.5f});
        b->setPosition(centre);
        b->setVisible(b == shownBackground_);
    }
    label_->setPosition(centre);
}

void Button::setHighlighted(bool on) {
    Control::setHighlighted(on);
    if (!zoomOnTouchDown_ || !isRunning()) return;
    if (on && !zoomed_) {
        restScaleX_ = getScaleX();
        restScaleY_ = getScaleY();
    }
    if (on == zoomed_) return;
    zoomed_ = on;
    stopActionByTag(kZoomActionTag);
    float f = on ? kZoom : 1.0f;
    Action* a = runAction(ScaleTo::create(0.05f, restScaleX_ * f, restScaleY_ * f));
    if (a) a->setTag(kZoomActionTag);
}

bool Button::touchBegan(Touch& t) {
    if (!isEnabled() || !isVisibleOnStage() || !isTouchInside(t)) return false;
    pushed_ = true;
    setHighlighted(true);
    sendEvents(ControlEvent::TouchDown);
    return true;
}

void Button::touchMoved(Touch& t) {
    if (!isEnabled() || !pushed_ || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    bool inside = isTouchInside(t);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendEvents(ControlEvent::TouchDragEnter);
    } else if (inside) {
        sendEvents(ControlEvent::TouchDragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendEvents(ControlEvent::TouchDragExit);
    } else {
        sendEvents(ControlEvent::TouchDragOutside);
    }
}

void Button::touchEnded(Touch& t) {
    bool inside = isTouchInside(t);
    bool wasPushed = pushed_;
    pushed_ = false;
    setHighlighted(false);
    // A button disabled while held reports nothing.
    if (!wasPushed || !isEnabled()) return;
    sendEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Button::touchCancelled(Touch&) {
    pushed_ = false;
    setHighlighted(false);
    sendEvents(ControlEvent::TouchCancel);
}

}  // namespace engine
