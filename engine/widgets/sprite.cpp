// Sprite construction from images and frames, and its quad.
#include "engine/widgets/sprite.h"

#include "engine/resources/sprite_frame_cache.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/quad_builder.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(const std::string& imagePath) {
    return createWithTexture(TextureCache::getInstance()->addImage(imagePath));
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
    if (!texture) texture = TextureCache::placeholder();
    std::string name = texture->name();
    return make<Sprite>(SpriteFrame::fromTexture(std::move(texture), std::move(name)));
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    return make<Sprite>(frameOrPlaceholder(name));
}

SpriteFramePtr Sprite::frameOrPlaceholder(const std::string& name) {
    SpriteFramePtr frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    return frame ? frame : SpriteFrame::fromTexture(TextureCache::placeholder(), name);
}

Sprite::Sprite(SpriteFramePtr frame) {
    anchor_ = {0.5f, 0.5f};
    setDisplayFrame(std::move(frame));
}

void Sprite::setDisplayFrame(SpriteFramePtr frame) {
    frame_ = std::move(frame);
    if (frame_) setContentSize(frame_->originalSize);
}

void Sprite::setDisplayFrameWithName(const std::string& name) {
    setDisplayFrame(frameOrPlaceholder(name));
}

void Sprite::draw(DrawContext& ctx) {
    if (!frame_ || !frame_->texture) return;
    Color4B color = displayedColor(ctx);
    if (color.a == 0) return;
    const SpriteFrame& f = *frame_;
    // The trimmed rect sits inside the untrimmed box, its centre moved by the frame's offset.
    Size box = f.originalSize;
    Rect local((box.width - f.rect.size.width) / 2 + f.offset.x,
               (box.height - f.rect.size.height) / 2 + f.offset.y, f.rect.size.width, f.rect.size.height);
    QuadBuilder::emitFramePart(ctx, f, Rect(0, 0, f.rect.size.width, f.rect.size.height), local,
                               {flipX_, flipY_, box}, color, blend_);
}

}  // namespace engine
