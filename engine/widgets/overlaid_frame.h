// A sprite frame with a colour laid over its pixels ahead of time, as a translucent colour layer drawn over
// it would show it: each colour channel moves toward the overlay's by the overlay's opacity, the frame's own
// opacity stays. Laid over every picture under a full-window tint, it gives the same picture without the
// tint's pass over the whole window each frame (a blended quad over two pictures blended in turn is the same
// as each picture blended toward the tint first).
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/sprite_frame.h"

namespace engine {

// A frame of a new texture holding the frame's pixels with the overlay laid over them (rotation, offset and
// size as the frame's); null when the frame's texture no longer keeps its pixels in memory.
SpriteFramePtr overlaidFrame(const SpriteFrame& frame, Color4B overlay);

}  // namespace engine
