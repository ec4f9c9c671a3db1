// The credits page: an opaque black layer with warrior selection's scrolling landscape, over which a tall
// credits picture rolls up for 18 seconds; then the page removes itself. It swallows every touch meanwhile.
#pragma once

#include <memory>

#include "engine/core/layer.h"
#include "engine/widgets/sprite.h"

class Producer : public engine::ColorLayer {
  public:
    static std::shared_ptr<Producer> create() { return make<Producer>(); }
    Producer() : engine::ColorLayer({0, 0, 0, 255}) {}

    // A modal layer: priority-0 targeted touches, swallowed.
    bool init() override;
    // The landscape, the foreground and the rolling credits picture.
    bool initContent() override;
    // Claims every touch.
    bool onTouchBegan(engine::Touch* t) override;
    const char* typeName() const override { return "Producer"; }

    engine::Sprite* getCredits() const { return credits_.get(); }

    static constexpr float kRollSeconds = 18, kRollDistance = 2000, kStartY = -600;

  private:
    engine::SpritePtr credits_;
};
