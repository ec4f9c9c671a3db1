// Building blocks for the drawing tests: quads placed by centre, size and rotation, and a small test texture.
#pragma once

#include "engine/core/render_queue.h"

namespace render_test {

struct QuadSpec {
    engine::Vec2 centre;
    engine::Size size;
    float degrees = 0;                     // clockwise on screen
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // texture rectangle, v down
    engine::Color4B color{255, 255, 255, 255};
    engine::BlendFunc blend = engine::BlendFunc::alpha();
    bool flipX = false;
};

// A quad of design space as the widgets emit them (corners bottom-left, bottom-right, top-left, top-right).
engine::Quad makeQuad(const engine::Texture* texture, const QuadSpec& desc);
// A 32 × 32 texture with four one-colour quadrants: red top left, green top right, blue bottom left, white
// bottom right.
engine::TexturePtr quadrantTexture();

}  // namespace render_test
