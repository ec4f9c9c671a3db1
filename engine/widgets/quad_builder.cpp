// Quad construction for frames and textures, and clipping of quads to a rectangle.
#include "engine/widgets/quad_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Texture coordinates of the corners (bl, br, tl, tr) of a part of the frame as displayed (pixels, origin top
// left of the frame's rect).
void partUv(const SpriteFrame& frame, const Rect& part, Quad& q) {
    const Texture& tex = *frame.texture;
    // A texture with no width or height gives a factor of 0, so the coordinates collapse to 0
    // instead of dividing by zero.
    float iw = tex.width() > 0 ? 1.0f / static_cast<float>(tex.width()) : 0;
    float ih = tex.height() > 0 ? 1.0f / static_cast<float>(tex.height()) : 0;
    const Vec2 o = frame.rect.origin;
    if (!frame.rotated) {
        float u0 = (o.x + part.minX()) * iw, u1 = (o.x + part.maxX()) * iw;
        // Texture v grows downward, so the part's smallest y is its top edge. With the frame at y
        // 20 in a texture 100 high, a part spanning y 0 to 40 gets vTop 0.2 and vBottom 0.6.
        float vTop = (o.y + part.minY()) * ih, vBottom = (o.y + part.maxY()) * ih;
        q.v[0].u = u0, q.v[0].v = vBottom;
        q.v[1].u = u1, q.v[1].v = vBottom;
        q.v[2].u = u0, q.v[2].v = vTop;
        q.v[3].u = u1, q.v[3].v = vTop;
        return;
    }
    // Stored turned 90° clockwise: displayed (x, y) lies at (height − y, x) of the stored block, so the
    // displayed left edge runs along the stored top edge.
    const float h = frame.rect.size.height;
    // The frame's size is that of the displayed image, so the stored block is h texels wide. With
    // h = 40 the displayed bottom left (0, 40) maps to stored (0, 0) and the displayed top left
    // (0, 0) to stored (40, 0).
    auto at = [&](float px, float py, Vertex& v) {
        v.u = (o.x + h - py) * iw;
        v.v = (o.y + px) * ih;
    };
    at(part.minX(), part.maxY(), q.v[0]);
    at(part.maxX(), part.maxY(), q.v[1]);
    at(part.minX(), part.minY(), q.v[2]);
    at(part.maxX(), part.minY(), q.v[3]);
}

// Equal colours return unchanged, which spares evenly coloured quads the arithmetic. Otherwise the
// added 0.5 turns the truncating cast into rounding: 0 to 255 at t = 0.5 gives 128. t must lie in
// 0 … 1 for the result to fit a byte.
Color4B lerpColor(Color4B a, Color4B b, float t) {
    if (a == b) return a;
    auto mix = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - x) * t + 0.5f);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

Vertex lerpVertex(const Vertex& a, const Vertex& b, float t) {
    Vertex out;
    out.pos = a.pos + (b.pos - a.pos) * t;
    out.u = a.u + (b.u - a.u) * t;
    out.v = a.v + (b.v - a.v) * t;
    out.color = lerpColor(a.color, b.color, t);
    return out;
}

// The tolerance absorbs the rounding that transforms leave in coordinates that would otherwise be
// equal.
bool near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

}  // namespace

// The quad holds only a raw pointer, so the queue's keepAlive list shares ownership of the
// texture. Just the last entry is compared: a run of quads with one texture adds a single entry,
// while alternating textures add one at each change. A null texture is queued without an entry.
void QuadBuilder::push(DrawContext& ctx, Quad& quad, const TexturePtr& texture) {
    quad.texture = texture.get();
    if (texture && (ctx.queue.keepAlive.empty() || ctx.queue.keepAlive.back() != texture)) {
        ctx.queue.keepAlive.push_back(texture);
    }
    ctx.queue.quads.push_back(quad);
}

void QuadBuilder::emitFramePart(DrawContext& ctx, const SpriteFrame& frame, const Rect& part, Rect local,
                                const Flip& flip, Color4B color, BlendFunc blend) {
    if (!frame.texture || local.size.width <= 0 || local.size.height <= 0) return;
    Quad q;
    partUv(frame, part, q);
    if (flip.x) {
        // Mirrors the rectangle within the box: in a box 100 wide, 10 … 30 becomes 70 … 90. Moving
        // it is not enough, so the left and right texture coordinates are swapped as well to
        // mirror the image inside it.
        local.origin.x = flip.box.width - local.maxX();
        std::swap(q.v[0].u, q.v[1].u), std::swap(q.v[0].v, q.v[1].v);
        std::swap(q.v[2].u, q.v[3].u), std::swap(q.v[2].v, q.v[3].v);
    }
    if (flip.y) {
        local.origin.y = flip.box.height - local.maxY();
        std::swap(q.v[0].u, q.v[2].u), std::swap(q.v[0].v, q.v[2].v);
        std::swap(q.v[1].u, q.v[3].u), std::swap(q.v[1].v, q.v[3].v);
    }
    // The corner order must match the one partUv fills: bottom left, bottom right, top left, top
    // right.
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.minX(), local.maxY()},
                             {local.maxX(), local.maxY()}};
    for (int i = 0; i < 4; ++i) {
        q.v[i].pos = ctx.transform.apply(corners[i]);
        q.v[i].color = color;
    }
    q.blend = blend;
    push(ctx, q, frame.texture);
}

void QuadBuilder::emitTexture(DrawContext& ctx, const TexturePtr& texture, const Rect& local, float degrees,
                              Color4B color, BlendFunc blend, bool worldSpace) {
    Quad q;
    // The bottom corners take v = 1 because v grows downward while y grows up.
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    float hw = local.size.width / 2, hh = local.size.height / 2;
    Vec2 centre{local.midX(), local.midY()};
    const Vec2 offsets[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    float rad = degrees * 3.14159265358979f / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    for (int i = 0; i < 4; ++i) {
        // Clockwise on screen with y up.
        Vec2 p{offsets[i].x * c + offsets[i].y * s, -offsets[i].x * s + offsets[i].y * c};
        p += centre;
        // The rotation is applied first, about the rectangle's own centre, so ctx.transform acts
        // on the turned square.
        q.v[i].pos = worldSpace ? p : ctx.transform.apply(p);
        q.v[i].u = uv[i][0];
        q.v[i].v = uv[i][1];
        q.v[i].color = color;
    }
    q.blend = blend;
    push(ctx, q, texture);
}

void QuadBuilder::clipQuads(RenderQueue& queue, size_t first, const Rect& rect) {
    auto& quads = queue.quads;
    // Kept quads are packed toward the front in place. out never passes i, so no quad is
    // overwritten before it has been read, and drawing order is preserved.
    size_t out = first;
    for (size_t i = first; i < quads.size(); ++i) {
        Quad& q = quads[i];
        float minX = q.v[0].pos.x, maxX = minX, minY = q.v[0].pos.y, maxY = minY;
        for (const Vertex& v : q.v) {
            minX = std::min(minX, v.pos.x), maxX = std::max(maxX, v.pos.x);
            minY = std::min(minY, v.pos.y), maxY = std::max(maxY, v.pos.y);
        }
        // Quads that only touch an edge from outside are dropped too, since they would cover no
        // area.
        if (maxX <= rect.minX() || minX >= rect.maxX() || maxY <= rect.minY() || minY >= rect.maxY())
            continue;
        bool inside =
            minX >= rect.minX() && maxX <= rect.maxX() && minY >= rect.minY() && maxY <= rect.maxY();
        bool axisAligned = near(q.v[0].pos.y, q.v[1].pos.y) && near(q.v[2].pos.y, q.v[3].pos.y) &&
                           near(q.v[0].pos.x, q.v[2].pos.x) && near(q.v[1].pos.x, q.v[3].pos.x);
        if (!inside && axisAligned) {
            // All four corners are interpolated from this copy, because q's own vertices are
            // overwritten one by one in the loop.
            const Quad src = q;
            float x0 = src.v[0].pos.x, x1 = src.v[1].pos.x, y0 = src.v[0].pos.y, y1 = src.v[2].pos.y;
            for (int k = 0; k < 4; ++k) {
                float x = std::clamp(src.v[k].pos.x, rect.minX(), rect.maxX());
                float y = std::clamp(src.v[k].pos.y, rect.minY(), rect.maxY());
                // Position of the clamped corner along the original quad, used to cut texture
                // coordinates and colour in proportion. For a quad from x 0 to 100 cut at 25, the
                // left corners get s = 0.25, so u running 0 … 1 now starts at 0.25. It also holds
                // when x1 is less than x0; a quad without extent uses 0 to avoid dividing by zero.
                float s = (x1 != x0) ? (x - x0) / (x1 - x0) : 0;
                float t = (y1 != y0) ? (y - y0) / (y1 - y0) : 0;
                q.v[k] = lerpVertex(lerpVertex(src.v[0], src.v[1], s), lerpVertex(src.v[2], src.v[3], s), t);
                // The clamped position replaces the interpolated one, so the cut lies exactly on
                // the rectangle's edge.
                q.v[k].pos = {x, y};
            }
        }
        if (out != i) quads[out] = q;
        ++out;
    }
    quads.resize(out);
}

}  // namespace engine
