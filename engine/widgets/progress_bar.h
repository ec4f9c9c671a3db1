// A bar-type progress display over a sprite: it shows the part of the sprite that the percentage uncovers.
// The bar change rate says along which axes the shown part grows ((1, 0): horizontally, (0, 1): vertically);
// the midpoint says where it grows from ((0, 0): from the left or bottom edge, (0.5, 0.5): from the centre).
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/widgets/sprite.h"

namespace engine {

class ProgressBar : public Node {
  public:
    static std::shared_ptr<ProgressBar> create(SpritePtr sprite) {
        return make<ProgressBar>(std::move(sprite));
    }

    explicit ProgressBar(SpritePtr sprite);

    // 0 … 100; values outside are clamped.
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    // Where the shown part grows from, in fractions of the box ((0.5, 0.5) unless set).
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 getMidpoint() const { return midpoint_; }
    // How much each axis grows with the percentage ((1, 1) unless set).
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    Vec2 getBarChangeRate() const { return rate_; }
    const SpritePtr& getSprite() const { return sprite_; }

    // The shown part of the content box, as fractions 0 … 1 of its width and height.
    Rect shownFraction() const;

    // Emits the uncovered part of the sprite's frame, with the sprite's tint and opacity.
    void draw(DrawContext& ctx) override;
    const char* typeName() const override { return "ProgressBar"; }

  private:
    SpritePtr sprite_;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

using ProgressBarPtr = std::shared_ptr<ProgressBar>;

}  // namespace engine
