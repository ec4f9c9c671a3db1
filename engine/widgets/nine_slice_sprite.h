// A nine-slice sprite: a frame cut into a 3 × 3 grid by its cap insets and stretched to a preferred size; the
// corners keep their size, the edges stretch along one axis and the centre along both. Without insets the
// centre is the middle third of each side.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/sprite_frame.h"

namespace engine {

class NineSliceSprite : public Node {
  public:
    // capInsets: the stretchable centre of the frame in its pixels (origin top left); empty means a third of
    // each side.
    static std::shared_ptr<NineSliceSprite> create(const std::string& imagePath, Rect capInsets = {});
    static std::shared_ptr<NineSliceSprite> createWithSpriteFrame(SpriteFramePtr frame, Rect capInsets = {}) {
        return make<NineSliceSprite>(std::move(frame), capInsets);
    }
    // A frame of the sprite-frame cache; a missing name shows the placeholder.
    static std::shared_ptr<NineSliceSprite> createWithSpriteFrameName(const std::string& name,
                                                                      Rect capInsets = {});

    NineSliceSprite(SpriteFramePtr frame, Rect capInsets);

    // The size the slices are stretched to; the same as the content size.
    void setPreferredSize(Size s) { setContentSize(s); }
    Size getPreferredSize() const { return getContentSize(); }
    // The stretchable centre, as for create.
    void setCapInsets(Rect insets) { insets_ = insets; }
    // The insets in use (the default third of each side when none were given).
    Rect getCapInsets() const;
    // The frame's own size: the content size before any preferred size is set.
    Size getOriginalSize() const { return frame_ ? frame_->rect.size : Size(); }
    const SpriteFramePtr& getSpriteFrame() const { return frame_; }

    // Emits up to nine quads.
    void draw(DrawContext& ctx) override;
    const char* typeName() const override { return "NineSliceSprite"; }

  private:
    SpriteFramePtr frame_;
    Rect insets_;
};

using NineSliceSpritePtr = std::shared_ptr<NineSliceSprite>;

}  // namespace engine
