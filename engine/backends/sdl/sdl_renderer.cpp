// Drawing a render queue with SDL2: texture uploads tagged with this backend (small ones into shared pages),
// moves of device copies between pages, blend-mode mapping, geometry batching and the SDL_RenderCopyEx path
// for sprites on the software renderer.
#include "engine/backends/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/log.h"

namespace engine {

// An SDL texture: one engine texture's own, or a page that many share. Blend and colour modulation are its
// state. It destroys the SDL texture only while the backend that made it lives; once the backend is gone,
// SDL_DestroyRenderer owns the cleanup.
struct SdlRenderer::Canvas {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<TextureAtlas> alive;
    int width = 0, height = 0;
    bool blendSet = false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color mod{255, 255, 255, 255};
    ~Canvas() {
        if (texture && !alive.expired()) SDL_DestroyTexture(texture);
    }
};

// Where an engine texture's pixels are on the device: a canvas and the texture's block in it. One in a page
// gives its slot back when it goes (the texture died or its pixels were replaced); the page's canvas goes
// with the last of them.
struct SdlRenderer::DeviceTexture {
    std::weak_ptr<TextureAtlas> atlas;
    std::optional<TextureAtlas::Slot> slot;
    std::shared_ptr<Canvas> canvas;  // null when the upload failed
    int x = 0, y = 0, width = 0, height = 0;
    // Canvas coordinates are offset + texture coordinates × scale.
    float u0 = 0, v0 = 0, su = 1, sv = 1;
    // A texture of its own whose every pixel is opaque (a map, a backdrop): drawn over without blending.
    bool opaque = false;
    // Small enough for a page; the frame it was last drawn in, and the first frame it may move again.
    bool small = false;
    uint64_t lastDrawn = 0, nextTry = 0;
    // Where in its last frame it was first drawn, from 0 (first quad) to 1.
    float position = 0;
    ~DeviceTexture() {
        if (!slot) return;
        if (auto owner = atlas.lock()) owner->release(*slot);
    }
};

namespace {

SDL_BlendFactor sdlFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::One:
            return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SrcColor:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case BlendFactor::DstColor:
            return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
    return SDL_BLENDFACTOR_ONE;
}

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
}

bool near(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Path path)
    : renderer_(renderer), white_(std::make_shared<Texture>(1, 1, std::vector<uint8_t>(4, 255), "white")) {
    software_ = isSoftware(renderer);
    copyEx_ = path == Path::CopyEx || (path == Path::Auto && software_);
    // Smooth stretching where the device filters for free; the software renderer stays with nearest pixels.
    linearFiltering_ = !software_;
    int pageSize = kPageSize;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0) pageSize = std::min(pageSize, info.max_texture_width);
        if (info.max_texture_height > 0) pageSize = std::min(pageSize, info.max_texture_height);
    }
    atlas_ = std::make_shared<TextureAtlas>(pageSize, kMaxPages);
}

SdlRenderer::~SdlRenderer() {
    for (auto& weak : made_) {
        if (auto canvas = weak.lock()) {
            SDL_DestroyTexture(canvas->texture);
            canvas->texture = nullptr;
        }
    }
}

SdlRenderer::DeviceTexture* SdlRenderer::deviceTexture(const Texture& texture) {
    Texture::DeviceHandle& handle = texture.deviceHandle();
    if (handle.owner == this && handle.object) {
        auto* device = static_cast<DeviceTexture*>(handle.object.get());
        // An upload that failed leaves an empty device copy, so it is tried again only once the pixels
        // change.
        if (device->atlas.lock() == atlas_) return device->canvas ? device : nullptr;
    }
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0) return nullptr;  // nothing to draw yet (an empty label, say)
    handle = {};                           // a copy another backend made gives back its slot first
    auto device = std::make_shared<DeviceTexture>();
    device->atlas = atlas_;
    device->width = w;
    device->height = h;
    bool made = false;
    if (texture.pixels().size() >= rgbaBytes(w, h)) {
        // Pages are kept for small textures, which are many to a frame; a large one (a whole HUD or font
        // sheet) would take the room of dozens of them and push the rest of a frame onto other pages.
        device->small = sharable(texture);
        made = (device->small && uploadToPage(texture, *device)) || uploadAlone(texture, *device);
    }
    if (!made) {
        ENGINE_LOG("SdlRenderer: cannot upload texture %s (%dx%d): %s", texture.name().c_str(), w, h,
                   SDL_GetError());
    }
    handle.owner = this;
    handle.object = device;
    if (made && device->small && moves_) {
        device->nextTry = frame_ + kRetryFrames;
        if (movable_.size() >= 64 && movable_.size() == movable_.capacity()) {
            std::erase_if(movable_, [](const auto& weak) { return weak.expired(); });
        }
        movable_.push_back(device);
    }
    // The queue points at its textures as const; the pixels are the cache's, which lets the one backend
    // that draws them drop the copy it no longer needs (a later update() brings new pixels to upload).
    if (made && releasesPixels_) const_cast<Texture&>(texture).releasePixels();
    return made ? device.get() : nullptr;
}

std::shared_ptr<SdlRenderer::Canvas> SdlRenderer::makeCanvas(int width, int height, bool target) {
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                          target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!made) return nullptr;
    ++texturesMade_;
    SDL_SetTextureScaleMode(made, linearFiltering_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    auto canvas = std::make_shared<Canvas>();
    canvas->texture = made;
    canvas->alive = atlas_;
    canvas->width = width;
    canvas->height = height;
    // Forget canvases that have been dropped, so the list stays as long as the live set.
    if (made_.size() >= 64 && made_.size() == made_.capacity()) {
        std::erase_if(made_, [](const auto& weak) { return weak.expired(); });
    }
    made_.push_back(canvas);
    return canvas;
}

std::shared_ptr<SdlRenderer::Canvas> SdlRenderer::pageCanvas(int page) {
    const auto at = static_cast<size_t>(page);
    if (at >= pages_.size()) pages_.resize(at + 1);
    std::shared_ptr<Canvas> canvas = pages_[at].lock();
    if (!canvas) {
        // Pages that textures move into are drawn to.
        canvas = makeCanvas(atlas_->pageSize(), atlas_->pageSize(), moves_);
        pages_[at] = canvas;
        if (canvas) ++pagesMade_;
    }
    return canvas;
}

void SdlRenderer::reservePages() {
    SDL_RendererInfo info;
    moves_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0 &&
             pages_.empty();
    for (int page = 0; page < kMaxPages; ++page) {
        std::shared_ptr<Canvas> canvas = pageCanvas(page);
        if (!canvas && moves_) {
            moves_ = false;  // no page to draw to: textures stay where they are first put
            canvas = pageCanvas(page);
        }
        if (canvas) reserved_.push_back(std::move(canvas));
    }
    // A first copy into a texture costs the driver its setup (llvmpipe builds the drawing code for that
    // target and mode, about 10 ms): made here, before the first screen, rather than in a fight's frame.
    if (moves_ && !reserved_.empty()) {
        if (std::shared_ptr<Canvas> probe = makeCanvas(1, 1, true)) {
            copyBlocks(*reserved_.front(), *probe,
                       {{{0, 0, 1, 1}, {0, 0, 1, 1}}, {{0, 0, 1, 1}, {0, 0, 1, 1}}});
        }
    }
}

void SdlRenderer::settle(DeviceTexture& device) {
    const int want = preferredPage_;
    if (!device.small || device.lastDrawn == frame_ || frame_ < device.nextTry) return;
    if (device.slot && (want < 0 || device.slot->page == want)) return;
    device.nextTry = frame_ + kRetryFrames;
    std::optional<TextureAtlas::Slot> slot;
    if (want >= 0) {
        slot = atlas_->placeIn(want, device.width, device.height);
        if (!slot) slot = makeRoom(want, device.width, device.height);
    } else {
        slot = atlas_->place(device.width, device.height);  // after a texture of its own: any page
    }
    if (slot && !move(device, slot)) atlas_->release(*slot);
}

std::optional<TextureAtlas::Slot> SdlRenderer::makeRoom(int page, int width, int height) {
    // Cold textures first, coldest first; then, from the first page, textures drawn well after this one in
    // the frame (the display over the field), which go to the other page when it has room: the first page
    // comes to hold what a frame draws first, the other what it draws later.
    std::vector<std::shared_ptr<DeviceTexture>> cold, later;
    for (const auto& weak : movable_) {
        std::shared_ptr<DeviceTexture> d = weak.lock();
        if (!d || !d->slot || d->slot->page != page || d->lastDrawn == frame_) continue;
        if (d->lastDrawn + kColdFrames < frame_) {
            cold.push_back(d);
        } else if (page == 0 && d->position > position_ + kLaterBy) {
            later.push_back(d);
        }
    }
    std::sort(cold.begin(), cold.end(),
              [](const auto& a, const auto& b) { return a->lastDrawn < b->lastDrawn; });
    std::sort(later.begin(), later.end(),
              [](const auto& a, const auto& b) { return a->position > b->position; });
    for (const auto& d : cold) {
        // One move stays for the texture that wants the room.
        if (movesLeft_ <= 1 || !move(*d, std::nullopt)) return std::nullopt;
        if (auto slot = atlas_->placeIn(page, width, height)) return slot;
    }
    for (const auto& d : later) {
        if (movesLeft_ <= 1) return std::nullopt;
        std::optional<TextureAtlas::Slot> elsewhere;
        for (int other = 0; other < kMaxPages && !elsewhere; ++other) {
            if (other != page) elsewhere = atlas_->placeIn(other, d->width, d->height);
        }
        if (!elsewhere) continue;
        if (!move(*d, elsewhere)) {
            atlas_->release(*elsewhere);
            return std::nullopt;
        }
        if (auto slot = atlas_->placeIn(page, width, height)) return slot;
    }
    return std::nullopt;
}

bool SdlRenderer::move(DeviceTexture& device, const std::optional<TextureAtlas::Slot>& slot) {
    if (movesLeft_ <= 0) return false;
    const int x = device.x, y = device.y, w = device.width, h = device.height;
    std::shared_ptr<Canvas> to = slot ? pageCanvas(slot->page) : makeCanvas(w, h, true);
    if (!to) return false;
    std::vector<BlockCopy> parts{{{x, y, w, h}, {0, 0, w, h}}};
    if (slot) {
        // The block and its edge rows and columns repeated around it, as an upload pads it.
        const int p = TextureAtlas::kPadding, tx = slot->rect.x, ty = slot->rect.y;
        parts = {
            {{x, y, w, h}, {tx, ty, w, h}},
            {{x, y, 1, h}, {tx - p, ty, p, h}},
            {{x + w - 1, y, 1, h}, {tx + w, ty, p, h}},
            {{x, y, w, 1}, {tx, ty - p, w, p}},
            {{x, y + h - 1, w, 1}, {tx, ty + h, w, p}},
            {{x, y, 1, 1}, {tx - p, ty - p, p, p}},
            {{x + w - 1, y, 1, 1}, {tx + w, ty - p, p, p}},
            {{x, y + h - 1, 1, 1}, {tx - p, ty + h, p, p}},
            {{x + w - 1, y + h - 1, 1, 1}, {tx + w, ty + h, p, p}},
        };
    }
    if (!copyBlocks(*device.canvas, *to, parts)) return false;
    --movesLeft_;
    if (device.slot) atlas_->release(*device.slot);
    device.slot = slot;
    device.opaque = false;
    if (slot) {
        const float size = static_cast<float>(to->width);
        device.x = slot->rect.x;
        device.y = slot->rect.y;
        device.u0 = static_cast<float>(device.x) / size;
        device.v0 = static_cast<float>(device.y) / size;
        device.su = static_cast<float>(w) / size;
        device.sv = static_cast<float>(h) / size;
    } else {
        device.x = device.y = 0;
        device.u0 = device.v0 = 0;
        device.su = device.sv = 1;
    }
    device.canvas = std::move(to);
    return true;
}

bool SdlRenderer::copyBlocks(Canvas& from, Canvas& to, const std::vector<BlockCopy>& parts) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, to.texture) != 0) return false;
    // Pixel for pixel: no blending, no tint, nearest texels (a one-pixel edge stretched over the padding).
    applyBlend(&from, SDL_BLENDMODE_NONE);
    if (from.mod.r != 255 || from.mod.g != 255 || from.mod.b != 255 || from.mod.a != 255) {
        SDL_SetTextureColorMod(from.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(from.texture, 255);
        from.mod = {255, 255, 255, 255};
    }
    if (linearFiltering_) SDL_SetTextureScaleMode(from.texture, SDL_ScaleModeNearest);
    bool ok = true;
    for (const BlockCopy& part : parts)
        ok = ok && SDL_RenderCopy(renderer_, from.texture, &part.src, &part.dst) == 0;
    // The filter is the texture's state, not the queued copy's: the copies run before it is set back.
    SDL_RenderFlush(renderer_);
    if (linearFiltering_) SDL_SetTextureScaleMode(from.texture, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(renderer_, previous);
    return ok;
}

bool SdlRenderer::sharable(const Texture& texture) const {
    // Textures that change (labels re-rendering their text) share pages too: each change gives the old slot
    // back and takes a new one, which keeps the frame's labels in the pages the rest of the HUD is in.
    const int64_t w = texture.width(), h = texture.height();
    const int64_t side = atlas_->pageSize() - 2 * TextureAtlas::kPadding;
    return w > 0 && h > 0 && w <= side && h <= side && w * h <= kSharedArea;
}

bool SdlRenderer::uploadToPage(const Texture& texture, DeviceTexture& device) {
    std::optional<TextureAtlas::Slot> slot = atlas_->place(texture.width(), texture.height(), preferredPage_);
    if (!slot && moves_) slot = makeRoom(std::max(preferredPage_, 0), texture.width(), texture.height());
    if (!slot) return false;
    std::shared_ptr<Canvas> page = pageCanvas(slot->page);
    const int pad = TextureAtlas::kPadding;
    const AtlasRect& r = slot->rect;
    const SDL_Rect block{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
    if (!page ||
        SDL_UpdateTexture(page->texture, &block, TextureAtlas::padded(texture).data(), block.w * 4) != 0) {
        atlas_->release(*slot);
        return false;
    }
    const float size = static_cast<float>(page->width);
    device.slot = slot;
    device.canvas = std::move(page);
    device.x = r.x;
    device.y = r.y;
    device.u0 = static_cast<float>(r.x) / size;
    device.v0 = static_cast<float>(r.y) / size;
    device.su = static_cast<float>(r.w) / size;
    device.sv = static_cast<float>(r.h) / size;
    return true;
}

bool SdlRenderer::uploadAlone(const Texture& texture, DeviceTexture& device) {
    std::shared_ptr<Canvas> canvas = makeCanvas(texture.width(), texture.height());
    if (!canvas ||
        SDL_UpdateTexture(canvas->texture, nullptr, texture.pixels().data(), texture.width() * 4) != 0) {
        return false;
    }
    device.canvas = std::move(canvas);
    const std::vector<uint8_t>& px = texture.pixels();
    device.opaque = true;
    for (size_t i = 3; i < px.size() && device.opaque; i += 4) device.opaque = px[i] == 255;
    return true;
}

SDL_BlendMode SdlRenderer::blendMode(BlendFunc blend) {
    using F = BlendFactor;
    if (blend == BlendFunc::alpha()) return SDL_BLENDMODE_BLEND;
    if (blend == BlendFunc::additive()) return SDL_BLENDMODE_ADD;
    if (blend == BlendFunc{F::DstColor, F::Zero}) return SDL_BLENDMODE_MOD;
    if (blend == BlendFunc{F::One, F::Zero}) return SDL_BLENDMODE_NONE;
    // The colour follows the requested factors; alpha composes as "over", so the output stays opaque.
    return SDL_ComposeCustomBlendMode(sdlFactor(blend.src), sdlFactor(blend.dst), SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD);
}

void SdlRenderer::applyBlend(Canvas* canvas, SDL_BlendMode mode) {
    if (canvas->blendSet && canvas->blend == mode) return;
    if (SDL_SetTextureBlendMode(canvas->texture, mode) != 0) {
        // The software renderer knows only SDL's predefined modes; plain alpha blending is the closest.
        SDL_SetTextureBlendMode(canvas->texture, SDL_BLENDMODE_BLEND);
    }
    canvas->blendSet = true;
    canvas->blend = mode;
}

void SdlRenderer::render(const RenderQueue& queue) {
    last_.valid = false;  // what the output holds now is this queue's, which renderIfChanged records
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Size design = queue.designSize;
    if (design.width <= 0 || design.height <= 0) design = Size(static_cast<float>(w), static_cast<float>(h));
    scaleX_ = static_cast<float>(w) / design.width;
    scaleY_ = static_cast<float>(h) / design.height;
    outputHeight_ = static_cast<float>(h);
    drawCalls_ = 0;
    batches_ = 0;
    ++frame_;
    movesLeft_ = kMovesPerFrame;

    preferredPage_ = -1;
    // A first quad that covers the whole output with opaque pixels hides the clear, which is then skipped.
    if (queue.quads.empty() || !coversOutput(queue.quads.front(), w, h)) {
        const Color4B& c = queue.clearColor;
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
    }

    const Texture* source = nullptr;
    DeviceTexture* device = nullptr;
    BlendFunc blend;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND, drawMode = SDL_BLENDMODE_BLEND;
    const Canvas* batchCanvas = nullptr;
    SDL_BlendMode batchMode = SDL_BLENDMODE_BLEND;
    for (size_t i = 0; i < queue.quads.size(); ++i) {
        const Quad& q = queue.quads[i];
        // Plain quads sample a white pixel, so every blend mode works the same as for textured ones.
        const Texture* tex = q.texture ? q.texture : white_.get();
        if (i == 0 || tex != source) {
            source = tex;
            // A texture met for the first time goes in the page the quad before it was drawn from, if it
            // fits.
            preferredPage_ = device && device->slot ? device->slot->page : -1;
            position_ = static_cast<float>(i) / static_cast<float>(queue.quads.size());
            device = deviceTexture(*source);
            if (device && moves_) {
                settle(*device);
                device->lastDrawn = frame_;
                device->position = position_;
            }
        }
        if (i == 0 || !(q.blend == blend)) {
            blend = q.blend;
            mode = blendMode(blend);
        }
        if (!device) continue;  // the upload failed (logged once)
        if (device->opaque && mode == SDL_BLENDMODE_BLEND && opaqueColours(q)) {
            // Blending opaque pixels gives the pixels themselves; drawing them as they are costs less.
            drawMode = SDL_BLENDMODE_NONE;
        } else {
            drawMode = mode;
        }
        const bool plain = q.texture == nullptr;
        if (!copyEx_) {
            batchQuad(q, plain, device, drawMode);
            continue;
        }
        if (device->canvas.get() != batchCanvas || drawMode != batchMode) {
            ++batches_;
            batchCanvas = device->canvas.get();
            batchMode = drawMode;
        }
        if (tryCopy(q, plain, device, drawMode)) continue;
        addGeometry(q, plain, device, drawMode);
    }
    if (!copyEx_) drawBatches();
    flushGeometry();
}

void SdlRenderer::batchQuad(const Quad& q, bool plain, DeviceTexture* device, SDL_BlendMode mode) {
    Pending item{&q, device, plain, {}, {}};
    item.min = item.max = toPixels(q.v[0].pos);
    for (int k = 1; k < 4; ++k) {
        const SDL_FPoint p = toPixels(q.v[k].pos);
        item.min = {std::min(item.min.x, p.x), std::min(item.min.y, p.y)};
        item.max = {std::max(item.max.x, p.x), std::max(item.max.y, p.y)};
    }
    auto boxesMeet = [](SDL_FPoint amin, SDL_FPoint amax, SDL_FPoint bmin, SDL_FPoint bmax) {
        return amin.x < bmax.x && bmin.x < amax.x && amin.y < bmax.y && bmin.y < amax.y;
    };
    // Against the batch's whole box first, then its quads one by one (a batch spread over the window rarely
    // covers the spot itself).
    auto overlaps = [&](const Batch& b) {
        if (!boxesMeet(item.min, item.max, b.min, b.max)) return false;
        return std::any_of(b.items.begin(), b.items.end(),
                           [&](const Pending& o) { return boxesMeet(item.min, item.max, o.min, o.max); });
    };
    // The quad joins the latest batch of its canvas and mode that nothing drawn after that batch overlaps:
    // quads that share no pixel give the same picture in either order, so it may be drawn earlier.
    size_t target = batchCount_;
    for (size_t k = batchCount_; k-- > 0;) {
        const Batch& b = batchList_[k];
        if (b.canvas == device->canvas.get() && b.mode == mode) {
            target = k;
            break;
        }
        if (overlaps(b)) break;
    }
    if (target == batchCount_) {
        if (batchList_.size() == batchCount_) batchList_.emplace_back();
        Batch& b = batchList_[batchCount_++];
        b.canvas = device->canvas.get();
        b.mode = mode;
        b.items.clear();
        b.min = item.min;
        b.max = item.max;
    }
    Batch& b = batchList_[target];
    b.items.push_back(item);
    b.min = {std::min(b.min.x, item.min.x), std::min(b.min.y, item.min.y)};
    b.max = {std::max(b.max.x, item.max.x), std::max(b.max.y, item.max.y)};
}

void SdlRenderer::drawBatches() {
    for (size_t k = 0; k < batchCount_; ++k) {
        for (const Pending& item : batchList_[k].items)
            addGeometry(*item.quad, item.plain, item.device, batchList_[k].mode);
    }
    batches_ = static_cast<int>(batchCount_);
    batchCount_ = 0;
}

bool SdlRenderer::renderIfChanged(const RenderQueue& queue) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (sameAsDrawn(queue, w, h)) return false;
    render(queue);
    remember(queue, w, h);
    return true;
}

bool SdlRenderer::sameAsDrawn(const RenderQueue& queue, int w, int h) const {
    // Quads are compared byte for byte, which is stricter than by value (-0 against 0 counts as a change),
    // so a doubt always draws. The layout has no padding that could hold stray bytes.
    static_assert(sizeof(Vertex) == 2 * sizeof(Vec2) + sizeof(Color4B));
    static_assert(sizeof(Quad) == 4 * sizeof(Vertex) + sizeof(const Texture*) + sizeof(BlendFunc));
    const Drawn& d = last_;
    if (!d.valid || d.width != w || d.height != h || !(d.design == queue.designSize) ||
        !(d.clear == queue.clearColor) || d.quads.size() != queue.quads.size()) {
        return false;
    }
    if (!queue.quads.empty() &&
        std::memcmp(d.quads.data(), queue.quads.data(), queue.quads.size() * sizeof(Quad)) != 0) {
        return false;
    }
    for (size_t i = 0; i < queue.quads.size(); ++i) {
        const Texture* t = queue.quads[i].texture;
        if (t && d.textures[i] != std::make_pair(t->id(), t->revision())) return false;
    }
    return true;
}

void SdlRenderer::remember(const RenderQueue& queue, int w, int h) {
    last_.valid = true;
    last_.width = w;
    last_.height = h;
    last_.design = queue.designSize;
    last_.clear = queue.clearColor;
    last_.quads = queue.quads;
    last_.textures.resize(queue.quads.size());
    for (size_t i = 0; i < queue.quads.size(); ++i) {
        const Texture* t = queue.quads[i].texture;
        last_.textures[i] = t ? std::make_pair(t->id(), t->revision()) : std::make_pair(uint64_t{0}, 0u);
    }
}

void SdlRenderer::addGeometry(const Quad& q, bool plain, DeviceTexture* device, SDL_BlendMode mode) {
    if (runOpen_ && (device->canvas.get() != runTexture_ || mode != runMode_)) flushGeometry();
    if (!runOpen_) {
        runOpen_ = true;
        runTexture_ = device->canvas.get();
        runMode_ = mode;
    }
    // Corners go in screen order (top left, top right, bottom left, bottom right): SDL's software renderer
    // draws upright rectangles given bottom row first without their blend mode.
    SDL_Vertex corners[4];
    int k = 0;
    for (int corner : {2, 3, 0, 1}) {
        const Vertex& v = q.v[corner];
        const float u = plain ? 0.5f : v.u, t = plain ? 0.5f : v.v;
        const SDL_FPoint uv{device->u0 + u * device->su, device->v0 + t * device->sv};
        corners[k++] = {toPixels(v.pos), {v.color.r, v.color.g, v.color.b, v.color.a}, uv};
    }
    const int pieces = software_ ? softwarePieces(corners, *device->canvas) : 1;
    if (pieces == 1) {
        vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
        return;
    }
    // A parallelogram cut into pieces by its own edges: every corner of a piece is a point of the quad.
    auto at = [&corners](float s, float t) {
        auto mix = [s, t](float tl, float tr, float bl, float br) {
            const float top = tl + (tr - tl) * s, bottom = bl + (br - bl) * s;
            return top + (bottom - top) * t;
        };
        auto mixByte = [&mix](Uint8 tl, Uint8 tr, Uint8 bl, Uint8 br) {
            return static_cast<Uint8>(std::lround(mix(tl, tr, bl, br)));
        };
        const SDL_Vertex &a = corners[0], &b = corners[1], &c = corners[2], &d = corners[3];
        return SDL_Vertex{{mix(a.position.x, b.position.x, c.position.x, d.position.x),
                           mix(a.position.y, b.position.y, c.position.y, d.position.y)},
                          {mixByte(a.color.r, b.color.r, c.color.r, d.color.r),
                           mixByte(a.color.g, b.color.g, c.color.g, d.color.g),
                           mixByte(a.color.b, b.color.b, c.color.b, d.color.b),
                           mixByte(a.color.a, b.color.a, c.color.a, d.color.a)},
                          {mix(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x, d.tex_coord.x),
                           mix(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y, d.tex_coord.y)}};
    };
    const float step = 1.0f / static_cast<float>(pieces);
    for (int row = 0; row < pieces; ++row) {
        for (int col = 0; col < pieces; ++col) {
            const float s0 = static_cast<float>(col) * step, s1 = static_cast<float>(col + 1) * step;
            const float t0 = static_cast<float>(row) * step, t1 = static_cast<float>(row + 1) * step;
            for (const SDL_Vertex& v : {at(s0, t0), at(s1, t0), at(s0, t1), at(s1, t1)})
                vertices_.push_back(v);
        }
    }
}

int SdlRenderer::softwarePieces(const SDL_Vertex (&corners)[4], const Canvas& canvas) {
    // SDL's software triangle filler multiplies a texel coordinate by the triangle's doubled area in
    // half-pixel units in a 32-bit int. A large triangle deep in a page (a wheel turned over a 1920x1080
    // window) overflows it and reads outside the page, so such a quad is drawn in n x n smaller pieces.
    auto edge = [&corners](int to, bool y) {
        const SDL_FPoint &a = corners[0].position, &b = corners[to].position;
        return static_cast<double>(y ? b.y - a.y : b.x - a.x);
    };
    const double area = std::fabs(edge(1, false) * edge(2, true) - edge(1, true) * edge(2, false));
    double texel = 1;
    for (const SDL_Vertex& v : corners) {
        texel = std::max({texel, static_cast<double>(v.tex_coord.x) * canvas.width + 1,
                          static_cast<double>(v.tex_coord.y) * canvas.height + 1});
    }
    // Four for the half-pixel units; the limit leaves room for the coordinates' rounding to whole units.
    constexpr double kLimit = 0.9 * 2147483647.0;
    const double product = 4 * area * texel;
    if (product < kLimit) return 1;
    return static_cast<int>(std::ceil(std::sqrt(product / kLimit)));
}

void SdlRenderer::flushGeometry() {
    if (!runOpen_) return;
    runOpen_ = false;
    const int quads = static_cast<int>(vertices_.size() / 4);
    // Indices repeat the same pattern for every quad, so they are built once and only grow.
    for (int k = static_cast<int>(indices_.size() / 6); k < quads; ++k) {
        for (int corner : {0, 1, 2, 2, 1, 3}) indices_.push_back(4 * k + corner);
    }
    SDL_Texture* tex = runTexture_->texture;
    if (runTexture_->mod.r != 255 || runTexture_->mod.g != 255 || runTexture_->mod.b != 255 ||
        runTexture_->mod.a != 255) {
        // Sprites drawn by copy leave a modulation behind; the vertex colours carry the tint here.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        runTexture_->mod = {255, 255, 255, 255};
    }
    applyBlend(runTexture_, runMode_);
    SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       quads * 6);
    ++drawCalls_;
    vertices_.clear();
}

bool SdlRenderer::opaqueColours(const Quad& q) {
    return q.v[0].color.a == 255 && q.v[1].color.a == 255 && q.v[2].color.a == 255 && q.v[3].color.a == 255;
}

bool SdlRenderer::coversOutput(const Quad& q, int w, int h) {
    if (!q.texture ||
        !(q.blend == BlendFunc::alpha() || q.blend == BlendFunc{BlendFactor::One, BlendFactor::Zero}))
        return false;
    if (!opaqueColours(q)) return false;
    DeviceTexture* device = deviceTexture(*q.texture);
    if (!device || !device->opaque) return false;
    // An upright rectangle (corners 0 and 3 opposite) whose texture runs over the whole of it.
    const SDL_FPoint p0 = toPixels(q.v[0].pos), p1 = toPixels(q.v[1].pos), p2 = toPixels(q.v[2].pos),
                     p3 = toPixels(q.v[3].pos);
    const bool upright = p0.y == p1.y && p2.y == p3.y && p0.x == p2.x && p1.x == p3.x;
    if (!upright) return false;
    const float left = std::min(p0.x, p1.x), right = std::max(p0.x, p1.x);
    const float top = std::min(p0.y, p2.y), bottom = std::max(p0.y, p2.y);
    return left <= 0 && top <= 0 && right >= static_cast<float>(w) && bottom >= static_cast<float>(h);
}

bool SdlRenderer::tryCopy(const Quad& q, bool plain, DeviceTexture* device, SDL_BlendMode mode) {
    const Vertex* v = q.v;
    if (!(v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color)) return false;
    // Texture coordinates must run along the edges: u across the bottom and top, v up the sides.
    const float uvEps = 1e-6f;
    if (!plain && (!near(v[0].u, v[2].u, uvEps) || !near(v[1].u, v[3].u, uvEps) ||
                   !near(v[0].v, v[1].v, uvEps) || !near(v[2].v, v[3].v, uvEps))) {
        return false;
    }
    SDL_FPoint p0 = toPixels(v[0].pos), p1 = toPixels(v[1].pos), p2 = toPixels(v[2].pos),
               p3 = toPixels(v[3].pos);
    float e1x = p1.x - p0.x, e1y = p1.y - p0.y;  // bottom edge
    float e2x = p2.x - p0.x, e2y = p2.y - p0.y;  // left edge
    const float posEps = 0.05f;
    if (!near(p3.x - p2.x, e1x, posEps) || !near(p3.y - p2.y, e1y, posEps) ||
        !near(p3.x - p1.x, e2x, posEps) || !near(p3.y - p1.y, e2y, posEps)) {
        return false;  // not a parallelogram
    }
    float len1 = std::sqrt(e1x * e1x + e1y * e1y), len2 = std::sqrt(e2x * e2x + e2y * e2y);
    if (len1 < 1e-3f || len2 < 1e-3f) return true;                             // nothing visible to draw
    if (std::fabs(e1x * e2x + e1y * e2y) > 1e-3f * len1 * len2) return false;  // sheared

    // Turned clockwise on screen by the bottom edge's direction; a mirrored quad (left edge pointing down the
    // screen) is the same rectangle flipped vertically.
    double angle = static_cast<double>(std::atan2(e1y, e1x)) * 180.0 / M_PI;
    int flip = SDL_FLIP_NONE;
    if (!plain && v[1].u < v[0].u) flip ^= SDL_FLIP_HORIZONTAL;
    if ((!plain && v[2].v > v[0].v) != (e1x * e2y - e1y * e2x > 0)) flip ^= SDL_FLIP_VERTICAL;
    // A half turn is both flips, which the software renderer draws without rotating.
    if (std::fabs(std::fabs(angle) - 180.0) < 1e-3) {
        angle = 0;
        flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
    }
    if (std::fabs(angle) < 1e-3) angle = 0;

    SDL_Rect src{device->x, device->y, 1, 1};  // a plain quad copies the white pixel
    if (!plain) {
        const float tw = static_cast<float>(device->width), th = static_cast<float>(device->height);
        int x0 = static_cast<int>(std::lround(std::min(v[0].u, v[1].u) * tw));
        int x1 = static_cast<int>(std::lround(std::max(v[0].u, v[1].u) * tw));
        int y0 = static_cast<int>(std::lround(std::min(v[0].v, v[2].v) * th));
        int y1 = static_cast<int>(std::lround(std::max(v[0].v, v[2].v) * th));
        if (x1 <= x0 || y1 <= y0) return true;
        src = {device->x + x0, device->y + y0, x1 - x0, y1 - y0};
    }
    float cx = (p0.x + p3.x) / 2, cy = (p0.y + p3.y) / 2;
    SDL_FRect dst{cx - len1 / 2, cy - len2 / 2, len1, len2};
    if (angle == 0) {
        // The software renderer cuts a rectangle's position and size to whole pixels each on its own, which
        // opens a pixel-wide gap between quads that meet (the parts of a nine-slice button) whenever the
        // window is not at the design size. Rounding each edge instead puts a shared edge on the same pixel
        // for both neighbours.
        const float left = std::round(std::min({p0.x, p1.x, p2.x, p3.x}));
        const float right = std::round(std::max({p0.x, p1.x, p2.x, p3.x}));
        const float top = std::round(std::min({p0.y, p1.y, p2.y, p3.y}));
        const float bottom = std::round(std::max({p0.y, p1.y, p2.y, p3.y}));
        if (right <= left || bottom <= top) return true;  // thinner than half a pixel
        dst = {left, top, right - left, bottom - top};
    }

    flushGeometry();
    Canvas* canvas = device->canvas.get();
    applyBlend(canvas, mode);
    const Color4B& c = v[0].color;
    if (canvas->mod.r != c.r || canvas->mod.g != c.g || canvas->mod.b != c.b) {
        SDL_SetTextureColorMod(canvas->texture, c.r, c.g, c.b);
    }
    if (canvas->mod.a != c.a) SDL_SetTextureAlphaMod(canvas->texture, c.a);
    canvas->mod = {c.r, c.g, c.b, c.a};
    SDL_RenderCopyExF(renderer_, canvas->texture, &src, &dst, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    ++drawCalls_;
    return true;
}

bool SdlRenderer::saveScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // A window's alpha channel means nothing; the picture is opaque.
        auto* px = static_cast<uint8_t*>(shot->pixels);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) px[y * shot->pitch + x * 4 + 3] = 255;
        }
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) ENGINE_LOG("SdlRenderer: cannot write screenshot %s: %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
