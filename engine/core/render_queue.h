// What one frame draws: a list of textured quads in design coordinates, filled while visiting the scene
// graph, and the interface of the backends that draw it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/texture.h"

namespace engine {

// Blend factors, named after the OpenGL constants particle files carry.
enum class BlendFactor : int {
    Zero = 0,
    One = 1,
    SrcColor = 0x0300,
    OneMinusSrcColor = 0x0301,
    SrcAlpha = 0x0302,
    OneMinusSrcAlpha = 0x0303,
    DstAlpha = 0x0304,
    OneMinusDstAlpha = 0x0305,
    DstColor = 0x0306,
    OneMinusDstColor = 0x0307,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc alpha() { return {}; }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
};

struct Vertex {
    Vec2 pos;            // design coordinates
    float u = 0, v = 0;  // texture coordinates 0 … 1, v down
    Color4B color;       // tint and opacity
};

// Four corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex v[4];
    const Texture* texture = nullptr;  // null draws a plain coloured quad
    BlendFunc blend;
};

struct RenderQueue {
    Size designSize;
    Color4B clearColor{0, 0, 0, 255};
    std::vector<Quad> quads;
    // Textures referenced by the quads, kept alive until the frame is drawn.
    std::vector<TexturePtr> keepAlive;
    void clear() {
        quads.clear();
        keepAlive.clear();
    }
};

// A drawing backend.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void render(const RenderQueue& queue) = 0;
    // Draw batches the last frame needed (consecutive quads of one device texture and blend share one).
    virtual int lastBatchCount() const { return 0; }
};

// Number of draw batches a queue needs when every texture is a device texture of its own: runs of one texture
// and one blend function. Backends that share device textures between textures need fewer.
int countBatches(const RenderQueue& queue);

}  // namespace engine
