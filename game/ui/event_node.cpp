// The invisible tap target.
#include "game/ui/event_node.h"

#include "engine/core/director.h"

using namespace engine;

void EventNode::click() {
    if (listener_) listener_(nullptr);
}

void EventNode::onEnter() {
    Node::onEnter();
    // The handler keeps the node alive while it runs, so a listener may remove the host.
    auto alive = [this] { return weak_from_this().lock(); };
    Director::getInstance()->getTouchDispatcher()->addTargeted(this, 0, swallows_,
                                                               {[this, alive](Touch& t) {
                                                                    auto keep = alive();
                                                                    return touchBegan(t);
                                                                },
                                                                [](Touch&) {}, [](Touch&) {}, [](Touch&) {}});
    setAnchorPoint({0.5f, 0.5f});
}

void EventNode::onExit() {
    Director::getInstance()->getTouchDispatcher()->remove(this);
    Node::onExit();
}

bool EventNode::touchBegan(const Touch& touch) {
    const Node* host = getParent();
    if (!host || !host->isVisible()) return false;
    if (const Node* container = host->getParent(); container && !container->isVisible()) return false;
    const Vec2 p = convertToNodeSpace(touch.getLocation());
    const Size s = getContentSize();
    if (!Rect(0, 0, s.width, s.height).containsPoint(p)) return false;
    click();
    return true;
}
