// The uncovered part of a progress bar and its quad.
#include "engine/widgets/progress_bar.h"

#include <algorithm>

#include "engine/widgets/quad_builder.h"

namespace engine {
namespace {

// The shown interval along one axis: its length grows from 1 − rate to 1 with the progress, centred on the
// midpoint and pushed back inside 0 … 1.
void axisRange(float progress, float rate, float mid, float& lo, float& hi) {
    rate = std::clamp(rate, 0.0f, 1.0f);
    float len = (1 - rate) + progress * rate;
    lo = mid - len / 2;
    hi = mid + len / 2;
    if (lo < 0) hi -= lo, lo = 0;
    if (hi > 1) lo -= hi - 1, hi = 1;
    lo = std::max(lo, 0.0f);
}

}  // namespace

ProgressBar::ProgressBar(SpritePtr sprite) : sprite_(std::move(sprite)) {
    anchor_ = {0.5f, 0.5f};
    if (sprite_) setContentSize(sprite_->getContentSize());
}

void ProgressBar::setPercentage(float p) {
    percentage_ = std::clamp(p, 0.0f, 100.0f);
}

Rect ProgressBar::shownFraction() const {
    float t = percentage_ / 100;
    float x0, x1, y0, y1;
    axisRange(t, rate_.x, std::clamp(midpoint_.x, 0.0f, 1.0f), x0, x1);
    axisRange(t, rate_.y, std::clamp(midpoint_.y, 0.0f, 1.0f), y0, y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressBar::draw(DrawContext& ctx) {
    if (!sprite_ || !sprite_->displayFrame() || percentage_ <= 0) return;
    Color4B color = displayedColor(ctx);
    Color3B tint = sprite_->getColor();
    color.r = static_cast<uint8_t>(color.r * tint.r / 255);
    color.g = static_cast<uint8_t>(color.g * tint.g / 255);
    color.b = static_cast<uint8_t>(color.b * tint.b / 255);
    color.a = static_cast<uint8_t>(color.a * sprite_->getOpacity() / 255);
    if (color.a == 0) return;

    const SpriteFrame& f = *sprite_->displayFrame();
    Size box = f.originalSize;
    Rect frac = shownFraction();
    // The shown part of the untrimmed box, in node space (y up).
    Rect shown(frac.minX() * box.width, frac.minY() * box.height, frac.size.width * box.width,
               frac.size.height * box.height);
    bool fx = sprite_->isFlippedX(), fy = sprite_->isFlippedY();
    // Mirror the shown part into the unflipped sprite, so the flip can be applied to the result as usual.
    if (fx) shown.origin.x = box.width - shown.maxX();
    if (fy) shown.origin.y = box.height - shown.maxY();
    Rect trimmed((box.width - f.rect.size.width) / 2 + f.offset.x,
                 (box.height - f.rect.size.height) / 2 + f.offset.y, f.rect.size.width, f.rect.size.height);
    float x0 = std::max(shown.minX(), trimmed.minX()), x1 = std::min(shown.maxX(), trimmed.maxX());
    float y0 = std::max(shown.minY(), trimmed.minY()), y1 = std::min(shown.maxY(), trimmed.maxY());
    if (x1 <= x0 || y1 <= y0) return;
    Rect local(x0, y0, x1 - x0, y1 - y0);
    // The same rectangle in the frame's pixels, origin at its top left.
    Rect part(x0 - trimmed.minX(), trimmed.maxY() - y1, x1 - x0, y1 - y0);
    QuadBuilder::emitFramePart(ctx, f, part, local, {fx, fy, box}, color, sprite_->getBlendFunc());
}

}  // namespace engine
