// Instant actions run their effect exactly once, on the step that completes them.
#include "engine/core/action_instant.h"

#include "engine/core/node.h"
#include "engine/core/sprite_frame.h"

namespace engine {

void InstantAction::update(float t) {
    if (t < 1.0f || executed_ || !target_) return;
    executed_ = true;
    execute();
}

void CallFunc::execute() {
    if (fn_) ActionManager::deferCallback(fn_);
}

void RemoveSelf::execute() {
    // Deferred so the node leaves its parent after the manager is done stepping it.
    Node* node = target_;
    bool cleanup = cleanup_;
    std::weak_ptr<Node> weak = node->weak_from_this();
    ActionManager::deferCallback([weak, node, cleanup] {
        if (auto keep = weak.lock()) {
            keep->removeFromParent(cleanup);
        } else if (weak.expired() && node->getParent()) {
            node->removeFromParent(cleanup);
        }
    });
}

void Show::execute() { target_->setVisible(true); }
void Hide::execute() { target_->setVisible(false); }
void Place::execute() { target_->setPosition(pos_); }

void FlipX::execute() {
    if (auto* d = dynamic_cast<FrameDisplay*>(target_)) d->setFlippedX(flip_);
}

}  // namespace engine
