// Tap targets on arbitrary nodes.
#include "game/ui/event_manager.h"

using namespace engine;

std::shared_ptr<EventNode> EventManager::addEventListener(Node* node, EventNode::Listener listener,
                                                          bool swallows, Vec2 scale, Vec2 offset) {
    if (!node) return nullptr;
    auto tap = EventNode::create();
    const Size size = node->getContentSize();
    tap->setContentSize({size.width * scale.x, size.height * scale.y});
    tap->setSwallows(swallows);
    tap->setAnchorPoint({0.5f, 0.5f});
    node->addChild(tap);
    tap->setPosition(node->getAnchorPointInPoints() + offset);
    tap->setListener(std::move(listener));
    return tap;
}
