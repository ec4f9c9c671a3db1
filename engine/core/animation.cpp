// Frame animation over a frame-showing node.
#include "engine/core/animation.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

void Animate::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    shown_ = -1;
    display_ = dynamic_cast<FrameDisplay*>(t);
    if (display_) original_ = display_->displayFrame();
}

void Animate::update(float t) {
    FrameDisplay* display = target_ ? display_ : nullptr;
    size_t count = animation_->frames.size();
    if (!display || count == 0) return;
    size_t total = count * std::max(1u, animation_->loops);
    size_t index = std::min(total - 1, static_cast<size_t>(t * static_cast<float>(total)));
    int frame = static_cast<int>(index % count);
    if (frame != shown_) {
        display->setDisplayFrame(animation_->frames[static_cast<size_t>(frame)]);
        shown_ = frame;
    }
}

void Animate::stop() {
    if (animation_->restoreOriginalFrame && original_ && target_ && display_)
        display_->setDisplayFrame(original_);
    display_ = nullptr;
    FiniteTimeAction::stop();
}

}  // namespace engine
