// Makes any node tappable: attaches an EventNode child covering the node's content box (scaled and shifted as
// asked) that calls a listener on touch-down.
#pragma once

#include <memory>

#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "game/data/singleton.h"
#include "game/ui/event_node.h"

class EventManager : public Singleton<EventManager> {
  public:
    bool init() { return true; }

    // Attaches a tap node of (width × scale.x, height × scale.y), taken from node's size now, at node's
    // anchor point plus offset. Returns the tap node (null without a node).
    std::shared_ptr<EventNode> addEventListener(engine::Node* node, EventNode::Listener listener,
                                                bool swallows, engine::Vec2 scale, engine::Vec2 offset);
};
