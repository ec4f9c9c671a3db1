// Frame animation: a list of sprite frames shown one after another on a frame-showing node.
#pragma once

#include <vector>

#include "engine/core/action.h"
#include "engine/core/sprite_frame.h"

namespace engine {

struct Animation {
    std::vector<SpriteFramePtr> frames;
    float delayPerFrame = 0.1f;
    unsigned loops = 1;
    // Put the frame shown before the animation back when it ends.
    bool restoreOriginalFrame = false;

    static std::shared_ptr<Animation> create(std::vector<SpriteFramePtr> frames, float delay,
                                             unsigned loops = 1) {
        auto a = std::make_shared<Animation>();
        a->frames = std::move(frames);
        a->delayPerFrame = delay;
        a->loops = loops;
        return a;
    }
    float duration() const {
        return delayPerFrame * static_cast<float>(frames.size()) * static_cast<float>(loops);
    }
};

class Animate : public FiniteTimeAction {
  public:
    explicit Animate(std::shared_ptr<Animation> animation)
        : FiniteTimeAction(animation->duration()), animation_(std::move(animation)) {}
    static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation) {
        return std::make_shared<Animate>(std::move(animation));
    }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    ActionPtr clone() const override { return create(animation_); }
    const Animation& animation() const { return *animation_; }

  private:
    std::shared_ptr<Animation> animation_;
    FrameDisplay* display_ = nullptr;  // the target as a frame-showing node, found once when it starts
    SpriteFramePtr original_;
    int shown_ = -1;
};

}  // namespace engine
