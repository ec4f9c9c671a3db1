// Control states, touch registration and event dispatch.
#include "engine/widgets/control.h"

#include "engine/core/director.h"

namespace engine {

void Control::addHandler(ControlEvent events, Handler handler) {
    handlers_.push_back({events, std::move(handler)});
}

void Control::setEnabled(bool on) {
    // Callers that set the state every frame (the fight's skill button) cause no layout when nothing changed.
    if (enabled_ == on) return;
    enabled_ = on;
    needsLayout();
}

void Control::setHighlighted(bool on) {
    highlighted_ = on;
    needsLayout();
}

Control::State Control::getState() const {
    if (!enabled_) return State::Disabled;
    if (selected_) return State::Selected;
    if (highlighted_) return State::Highlighted;
    return State::Normal;
}

void Control::setTouchPriority(int p) {
    touchPriority_ = p;
    if (isRunning()) Director::getInstance()->getTouchDispatcher()->setPriority(this, p);
}

bool Control::isTouchInside(const Touch& t) const {
    Vec2 p = convertToNodeSpace(t.getLocation());
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(p);
}

bool Control::isVisibleOnStage() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void Control::sendEvents(ControlEvent events) {
    // A handler may remove this control (closing the dialog it sits on): keep it alive until all have run.
    auto self = shared_from_this();
    for (unsigned bit = 1; bit != 0 && bit <= static_cast<unsigned>(ControlEvent::ValueChanged); bit <<= 1) {
        auto e = static_cast<ControlEvent>(bit);
        if (!hasEvent(events, e)) continue;
        std::vector<Entry> snapshot = handlers_;
        for (auto& entry : snapshot) {
            if (hasEvent(entry.events, e)) entry.handler(this, e);
        }
    }
}

void Control::onEnter() {
    // Registered before the children enter, like layers.
    Director::getInstance()->getTouchDispatcher()->addTargeted(
        this, touchPriority_, true,
        {[this](Touch& t) { return touchBegan(t); }, [this](Touch& t) { touchMoved(t); },
         [this](Touch& t) { touchEnded(t); }, [this](Touch& t) { touchCancelled(t); }});
    Node::onEnter();
}

void Control::onExit() {
    Director::getInstance()->getTouchDispatcher()->remove(this);
    Node::onExit();
}

}  // namespace engine
