// A named rectangle of a texture, as sprite sheets describe it: where it lies in the sheet, its untrimmed
// size and the offset of the trimmed part from the centre of that size.
#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/core/texture.h"

namespace engine {

struct SpriteFrame {
    TexturePtr texture;
    Rect rect;             // in texture pixels, origin at the top left of the sheet
    bool rotated = false;  // stored turned 90° clockwise in the sheet
    Vec2 offset;           // centre of the trimmed rect relative to the centre of originalSize, y up
    Size originalSize;     // untrimmed size in points
    std::string name;

    static std::shared_ptr<SpriteFrame> fromTexture(TexturePtr tex, std::string name = {}) {
        auto f = std::make_shared<SpriteFrame>();
        f->rect = Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
        f->originalSize = f->rect.size;
        f->texture = std::move(tex);
        f->name = std::move(name);
        return f;
    }
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

// Something that shows one sprite frame at a time; frame animations and flips act on it.
class FrameDisplay {
  public:
    virtual ~FrameDisplay() = default;
    virtual void setDisplayFrame(SpriteFramePtr frame) = 0;
    virtual SpriteFramePtr displayFrame() const = 0;
    virtual void setFlippedX(bool flipped) = 0;
    virtual bool isFlippedX() const = 0;
};

}  // namespace engine
