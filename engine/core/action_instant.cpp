// Instant actions run their effect exactly once, on the step that completes them.
#include "engine/core/action_instant.h"

#include "engine/core/node.h"
#include "engine/core/sprite_frame.h"

namespace engine {

void InstantAction::update(float t) {
    if (t < 1.0f || executed_ || !target_) return;
    executed_ = true;
    // The effect may release the node (a callback, removing it); it stays alive until the step is over.
    ActionManager::keepTargetAlive(target_);
    execute();
}

void CallFunc::execute() {
    if (fn_) fn_();
}

void RemoveSelf::execute() {
    target_->removeFromParent(cleanup_);
}

void Show::execute() {
    target_->setVisible(true);
}
void Hide::execute() {
    target_->setVisible(false);
}
void Place::execute() {
    target_->setPosition(pos_);
}

void FlipX::execute() {
    if (auto* d = dynamic_cast<FrameDisplay*>(target_)) d->setFlippedX(flip_);
}

}  // namespace engine
