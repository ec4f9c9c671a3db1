// A sprite: one sprite frame (a whole image or a named part of a sheet) drawn as one quad, with flips, tint
// and opacity in its vertex colours. Trimmed frames keep their untrimmed size; frames stored rotated are
// turned back. Frame animations and flip actions act on it through FrameDisplay.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/sprite_frame.h"

namespace engine {

class Sprite : public Node, public FrameDisplay {
  public:
    // An empty sprite; it shows nothing until it is given a frame.
    static std::shared_ptr<Sprite> create() { return make<Sprite>(nullptr); }
    // The whole image at a path relative to the resource root (the placeholder when it is missing).
    static std::shared_ptr<Sprite> create(const std::string& imagePath);
    static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture);
    static std::shared_ptr<Sprite> createWithSpriteFrame(SpriteFramePtr frame) {
        return make<Sprite>(std::move(frame));
    }
    // A frame of the sprite-frame cache; a missing name shows the placeholder (the cache logs the name).
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);

    explicit Sprite(SpriteFramePtr frame);

    // Shows another frame; the content size becomes the frame's untrimmed size.
    void setDisplayFrame(SpriteFramePtr frame) override;
    SpriteFramePtr displayFrame() const override { return frame_; }
    // Shows a frame of the sprite-frame cache by name.
    void setDisplayFrameWithName(const std::string& name);
    // The texture of the frame shown, or null.
    TexturePtr getTexture() const { return frame_ ? frame_->texture : nullptr; }

    // Mirrors the sprite left to right (about its untrimmed box).
    void setFlippedX(bool flipped) override { flipX_ = flipped; }
    bool isFlippedX() const override { return flipX_; }
    // Mirrors the sprite top to bottom.
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedY() const { return flipY_; }
    // How the sprite's quad is blended over what lies below (alpha blending unless set).
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }

    // Emits the frame's quad with the sprite's tint and opacity.
    void draw(DrawContext& ctx) override;
    const char* typeName() const override { return "Sprite"; }

    // The frame of a sprite-frame cache name, or the placeholder when the cache has no such frame.
    static SpriteFramePtr frameOrPlaceholder(const std::string& name);

  private:
    SpriteFramePtr frame_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
