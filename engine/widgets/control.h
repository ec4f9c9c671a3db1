// The base of touchable widgets (buttons, sliders): enabled, selected and highlighted states, a touch
// priority, and handlers for control events. A control registers as a targeted, swallowing touch handler when
// it enters the stage, after any layer above it, so it is asked before a layer of the same priority; it
// unregisters when it leaves. Handlers run with the control kept alive, so a handler may remove the control
// or its parents.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/touch.h"

namespace engine {

// Control events, combinable as bits.
enum class ControlEvent : unsigned {
    TouchDown = 1u << 0,         // a touch went down inside
    TouchDragInside = 1u << 1,   // a held touch moved inside
    TouchDragOutside = 1u << 2,  // a held touch moved outside
    TouchDragEnter = 1u << 3,    // a held touch came back inside
    TouchDragExit = 1u << 4,     // a held touch went outside
    TouchUpInside = 1u << 5,     // a touch was lifted inside
    TouchUpOutside = 1u << 6,    // a touch was lifted outside
    TouchCancel = 1u << 7,       // the system cancelled the touch
    ValueChanged = 1u << 8,      // a slider's value changed
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasEvent(ControlEvent set, ControlEvent e) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(e)) != 0;
}

class Control : public Node {
  public:
    enum class State { Normal, Highlighted, Disabled, Selected };
    using Handler = std::function<void(Control* sender, ControlEvent event)>;

    // Calls handler for each of the events.
    void addHandler(ControlEvent events, Handler handler);

    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }
    // Disabled wins over selected, selected over highlighted.
    State getState() const;

    // Lower numbers are asked first (0 unless set). Takes effect at once when on stage.
    void setTouchPriority(int p);
    int getTouchPriority() const { return touchPriority_; }
    // Whether the control's touch area holds the touch.
    virtual bool isTouchInside(const Touch& t) const;
    // Whether the control and all its ancestors are visible.
    bool isVisibleOnStage() const;

    // Runs the handlers of each event (in bit order).
    void sendEvents(ControlEvent events);

    void onEnter() override;
    void onExit() override;

  protected:
    Control() = default;
    virtual bool touchBegan(Touch& t) = 0;
    virtual void touchMoved(Touch& t) = 0;
    virtual void touchEnded(Touch& t) = 0;
    virtual void touchCancelled(Touch& t) = 0;
    // Re-lays out the control after a state change.
    virtual void needsLayout() {}

  private:
    struct Entry {
        ControlEvent events;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    bool enabled_ = true, selected_ = false, highlighted_ = false;
    int touchPriority_ = 0;
};

}  // namespace engine
