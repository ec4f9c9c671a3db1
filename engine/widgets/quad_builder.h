// Builds the textured quads the widgets emit: a part of a sprite frame mapped onto a rectangle of node space
// (with flips and frames stored rotated in their sheet), and clipping of emitted quads to a rectangle, which
// is how scroll views keep their content inside the view without a scissor in the render queue.
#pragma once

#include <cstddef>

#include "engine/core/node.h"
#include "engine/core/sprite_frame.h"

namespace engine {

class QuadBuilder {
  public:
    struct Flip {
        bool x = false;
        bool y = false;
        Size box;  // the rectangle flips mirror within, in node space from (0, 0)
    };

    // Appends a quad showing `part` of the frame (pixels of the frame as displayed, origin at the top left of
    // its rect) on `local` (node space, y up), through ctx.transform.
    static void emitFramePart(DrawContext& ctx, const SpriteFrame& frame, const Rect& part, Rect local,
                              const Flip& flip, Color4B color, BlendFunc blend);

    // Appends a quad of a whole texture on `local`, rotated clockwise by `degrees` about its centre. Corners
    // are given in world space when `worldSpace` is set (ctx.transform is then not applied).
    static void emitTexture(DrawContext& ctx, const TexturePtr& texture, const Rect& local, float degrees,
                            Color4B color, BlendFunc blend, bool worldSpace);

    // Clips the quads from index `first` on to `rect` (world space): quads entirely outside are dropped,
    // axis-aligned ones are cut at its edges, any other quad that crosses an edge is kept whole.
    static void clipQuads(RenderQueue& queue, size_t first, const Rect& rect);

  private:
    static void push(DrawContext& ctx, Quad& quad, const TexturePtr& texture);
};

}  // namespace engine
