// Nine-slice layout and drawing.
#include "engine/widgets/nine_slice_sprite.h"

#include <algorithm>

#include "engine/resources/texture_cache.h"
#include "engine/widgets/quad_builder.h"
#include "engine/widgets/sprite.h"

namespace engine {
namespace {

// Splits a destination length into the lengths of the two caps and the centre; caps shrink together when the
// length is shorter than both.
void splitLength(float capA, float capB, float length, float out[3]) {
    float caps = capA + capB;
    if (length >= caps) {
        out[0] = capA, out[1] = length - caps, out[2] = capB;
    } else {
        float f = caps > 0 ? length / caps : 0;
        out[0] = capA * f, out[1] = 0, out[2] = capB * f;
    }
}

}  // namespace

std::shared_ptr<NineSliceSprite> NineSliceSprite::create(const std::string& imagePath, Rect capInsets) {
    TexturePtr tex = TextureCache::getInstance()->addImage(imagePath);
    return createWithSpriteFrame(SpriteFrame::fromTexture(tex, imagePath), capInsets);
}

std::shared_ptr<NineSliceSprite> NineSliceSprite::createWithSpriteFrameName(const std::string& name,
                                                                            Rect capInsets) {
    return createWithSpriteFrame(Sprite::frameOrPlaceholder(name), capInsets);
}

NineSliceSprite::NineSliceSprite(SpriteFramePtr frame, Rect capInsets)
    : frame_(std::move(frame)), insets_(capInsets) {
    anchor_ = {0.5f, 0.5f};
    setContentSize(getOriginalSize());
}

Rect NineSliceSprite::getCapInsets() const {
    if (insets_.size.width > 0 && insets_.size.height > 0) return insets_;
    Size s = getOriginalSize();
    return Rect(s.width / 3, s.height / 3, s.width / 3, s.height / 3);
}

void NineSliceSprite::draw(DrawContext& ctx) {
    if (!frame_ || !frame_->texture) return;
    Color4B color = displayedColor(ctx);
    if (color.a == 0) return;
    Size src = getOriginalSize();
    Rect in = getCapInsets();
    float left = std::clamp(in.minX(), 0.0f, src.width);
    float centreW = std::clamp(in.size.width, 0.0f, src.width - left);
    float top = std::clamp(in.minY(), 0.0f, src.height);
    float centreH = std::clamp(in.size.height, 0.0f, src.height - top);
    const float srcX[4] = {0, left, left + centreW, src.width};
    const float srcY[4] = {0, top, top + centreH, src.height};  // downwards from the top

    Size dst = getContentSize();
    float cols[3], rows[3];
    splitLength(left, src.width - left - centreW, dst.width, cols);
    splitLength(top, src.height - top - centreH, dst.height, rows);  // top, centre, bottom
    const float dstX[4] = {0, cols[0], cols[0] + cols[1], dst.width};
    const float dstY[4] = {dst.height, dst.height - rows[0], rows[2], 0};  // downwards from the top edge

    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            Rect part(srcX[c], srcY[r], srcX[c + 1] - srcX[c], srcY[r + 1] - srcY[r]);
            Rect local(dstX[c], dstY[r + 1], dstX[c + 1] - dstX[c], dstY[r] - dstY[r + 1]);
            if (part.size.width <= 0 || part.size.height <= 0) continue;
            QuadBuilder::emitFramePart(ctx, *frame_, part, local, {}, color, BlendFunc::alpha());
        }
    }
}

}  // namespace engine
