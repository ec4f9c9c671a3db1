// An invisible tap target: a child node whose content size is the tap rectangle, centred on its position. It
// registers as a targeted touch handler (priority 0) while on stage and calls its listener the moment a
// finger goes down inside the rectangle, provided its host and the host's container are visible.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/node.h"
#include "engine/core/touch.h"

class EventNode : public engine::Node {
  public:
    // The callback of a tap; it always receives a null sender.
    using Listener = std::function<void(engine::Node* sender)>;

    static std::shared_ptr<EventNode> create() { return make<EventNode>(); }

    // Sets the callback of a tap (an empty one makes taps do nothing).
    void setListener(Listener listener) { listener_ = std::move(listener); }
    // Runs the listener with a null argument when one is set.
    void click();

    void setSwallows(bool swallows) { swallows_ = swallows; }
    bool getSwallows() const { return swallows_; }

    // Registers with the touch dispatcher and centres the anchor.
    void onEnter() override;
    // Unregisters.
    void onExit() override;
    const char* typeName() const override { return "EventNode"; }

    // Touch-down: claims (and clicks) a touch inside the rectangle of a visible host; refuses every other.
    bool touchBegan(const engine::Touch& touch);

  private:
    bool swallows_ = false;
    Listener listener_;
};
