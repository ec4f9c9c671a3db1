// The SDL2 drawing backend. Small textures share device pages (TextureAtlas), so quads of different textures
// can draw together; one first drawn right after a quad from a page goes in that page when it fits. Where the
// pages are made ahead and fixed, device copies move (copied on the device) into the page of what is drawn
// before them, taking the room of textures not drawn for a while or drawn later in the frame, so a frame's
// quads keep to few pages: the first page comes to hold what a frame draws first, the other the rest. On an
// accelerated renderer quads of one device texture and one blend mode are drawn by one SDL_RenderGeometry
// call (colour and opacity in the vertices): a quad joins the latest such batch that nothing drawn after it
// overlaps, since quads that share no pixel show the same in either order. On SDL's software renderer, where
// geometry is slow, sprites (rectangles, possibly turned or mirrored) are drawn with SDL_RenderCopyEx and
// only other shapes go through geometry. Design coordinates (y up) are stretched over the whole output.
// Opaque textures of their own (maps, backdrops) are drawn without blending, and the clear is skipped when
// the first of them covers the whole output. A frame whose queue equals the last one drawn (same quads, same
// textures at the same revision, same output size) can be left undrawn, so a still screen costs no drawing or
// present.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/render_queue.h"
#include "engine/render/texture_atlas.h"

namespace engine {

class SdlRenderer : public Renderer {
  public:
    enum class Path {
        Auto,      // CopyEx on the software renderer, Geometry otherwise
        Geometry,  // everything through SDL_RenderGeometry
        CopyEx,    // sprites through SDL_RenderCopyEx
    };

    // Draws with an SDL renderer that the caller keeps alive for longer than this object.
    explicit SdlRenderer(SDL_Renderer* renderer, Path path = Path::Auto);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // With on, a texture's pixels are freed from memory once they are on the device (a label that changes
    // brings new ones): for a program whose only backend this is, so that the device copy is the one copy.
    void setReleasesPixels(bool on) { releasesPixels_ = on; }
    // Makes every shared page now and keeps them for the backend's life, so that no page is made (a large
    // device texture, a stall of its own) or dropped and made again while a fight runs. With the pages fixed,
    // the device copies then move to where the drawing needs them (see settle()).
    void reservePages();
    // Clears the output and draws the queue; presenting is the caller's.
    void render(const RenderQueue& queue) override;
    // Draws the queue unless the picture would equal the one drawn last; true when it drew, and the caller
    // then presents. A picture that still shows needs neither drawing nor presenting.
    bool renderIfChanged(const RenderQueue& queue);
    // Makes the next renderIfChanged draw (the window was exposed, resized or shown again).
    void invalidate() { last_.valid = false; }
    // Device batches of the last frame: on the geometry path its draw calls (quads of one device texture and
    // blend mode, gathered as above); on the copy path runs of consecutive quads of one device texture and
    // blend mode, though every sprite is drawn by itself.
    int lastBatchCount() const override { return batches_; }
    // SDL draw calls of the last frame.
    int lastDrawCallCount() const { return drawCalls_; }
    // Device pages holding textures.
    int pagesInUse() const { return atlas_->pagesInUse(); }
    // SDL textures this backend has made so far (pages and textures of their own), and pages among them.
    int texturesMade() const { return texturesMade_; }
    int pagesMade() const { return pagesMade_; }
    bool usesCopyEx() const { return copyEx_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

    // Reads back what the renderer's target holds and writes it as a PNG. Call before presenting.
    bool saveScreenshot(const std::string& path) const;

    // Side of the shared device pages, and how many there may be.
    static constexpr int kPageSize = 2048;
    static constexpr int kMaxPages = 2;
    // Largest texture, in pixels, that goes in a page.
    static constexpr int kSharedArea = kPageSize * kPageSize / 8;
    // Frames a texture goes undrawn before its place in a page may be given to one drawn now, and frames
    // between two tries to move one texture.
    static constexpr int kColdFrames = 300;
    static constexpr int kRetryFrames = 120;
    // Moves a frame may make at most, so that a frame where much changes does not take long.
    static constexpr int kMovesPerFrame = 4;
    // How much later in a frame a texture of the first page is drawn before one drawn earlier may take its
    // place (it moves to the other page).
    static constexpr float kLaterBy = 0.1f;

  private:
    struct Canvas;
    struct DeviceTexture;
    // What the last drawn frame was made of, enough to tell that a queue would draw the same picture.
    struct Drawn {
        bool valid = false;
        int width = 0, height = 0;
        Size design;
        Color4B clear;
        std::vector<Quad> quads;
        // Per quad: its texture's id and revision (a texture at a reused address, or one whose pixels were
        // replaced, draws differently).
        std::vector<std::pair<uint64_t, uint32_t>> textures;
    };
    bool sameAsDrawn(const RenderQueue& queue, int w, int h) const;
    void remember(const RenderQueue& queue, int w, int h);

    DeviceTexture* deviceTexture(const Texture& texture);
    // Small enough for a page (a texture over kSharedArea keeps a device texture of its own).
    bool sharable(const Texture& texture) const;
    // Puts the texture in a page; false (nothing changed) when it has no room or the upload fails.
    bool uploadToPage(const Texture& texture, DeviceTexture& device);
    // A device texture of the texture's own; false when the upload fails.
    bool uploadAlone(const Texture& texture, DeviceTexture& device);
    // The device texture of a page, made when the page has none.
    std::shared_ptr<Canvas> pageCanvas(int page);
    std::shared_ptr<Canvas> makeCanvas(int width, int height, bool target = false);
    // With the pages fixed: a small texture drawn now for the first time this frame goes in the page the
    // quad before it was drawn from when it is elsewhere (another page, or a device texture of its own), so
    // the quads drawn in a row draw from one page; textures of that page undrawn for a while make room,
    // moving to device textures of their own. Moves are copies on the device, since the memory copy is gone.
    void settle(DeviceTexture& device);
    // Gives the page room for a width × height texture drawn at position_ in the frame: its textures undrawn
    // for kColdFrames move out to device textures of their own, coldest first; then, from the first page,
    // textures drawn well after it in the frame move to the other page where it has room. The slot, or
    // nothing when that does not make room.
    std::optional<TextureAtlas::Slot> makeRoom(int page, int width, int height);
    // Moves the device copy to the slot (its edge pixels repeated around it), or to a device texture of its
    // own when there is none; false (nothing changed) when the device cannot copy.
    bool move(DeviceTexture& device, const std::optional<TextureAtlas::Slot>& slot);
    // Copies blocks of one canvas to another, pixel for pixel (a one-pixel row or column stretched).
    struct BlockCopy {
        SDL_Rect src, dst;
    };
    bool copyBlocks(Canvas& from, Canvas& to, const std::vector<BlockCopy>& parts);
    SDL_BlendMode blendMode(BlendFunc blend);
    void applyBlend(Canvas* canvas, SDL_BlendMode mode);
    // Geometry path: puts a quad in the frame's batches (the earliest place its picture allows), and draws
    // the batches in order once the frame's quads are in.
    void batchQuad(const Quad& quad, bool plain, DeviceTexture* device, SDL_BlendMode mode);
    void drawBatches();
    // Appends a quad to the pending geometry run (flushing first when it cannot join it).
    void addGeometry(const Quad& quad, bool plain, DeviceTexture* device, SDL_BlendMode mode);
    // How many pieces a side a quad's geometry needs on the software renderer (1: drawn whole).
    static int softwarePieces(const SDL_Vertex (&corners)[4], const Canvas& canvas);
    void flushGeometry();
    // All four corners fully opaque.
    static bool opaqueColours(const Quad& quad);
    // The quad draws opaque pixels over the whole w × h output (so a clear under it shows nowhere).
    bool coversOutput(const Quad& quad, int w, int h);
    // Draws a rectangle-shaped quad of one colour by SDL_RenderCopyEx; false when it is not one. Plain quads
    // (no texture) copy the white pixel.
    bool tryCopy(const Quad& quad, bool plain, DeviceTexture* device, SDL_BlendMode mode);
    SDL_FPoint toPixels(Vec2 p) const { return {p.x * scaleX_, outputHeight_ - p.y * scaleY_}; }

    SDL_Renderer* renderer_;
    bool software_;
    bool copyEx_;
    bool linearFiltering_;
    // Where textures go in the pages. Device objects hold it weakly, which also tells them that this backend
    // still lives before they give back a slot or destroy an SDL texture.
    std::shared_ptr<TextureAtlas> atlas_;
    std::vector<std::weak_ptr<Canvas>> pages_;       // by page index
    std::vector<std::shared_ptr<Canvas>> reserved_;  // the pages reservePages made, kept while this lives
    TexturePtr white_;                               // what plain quads sample
    std::vector<std::weak_ptr<Canvas>> made_;

    float scaleX_ = 1, scaleY_ = 1, outputHeight_ = 0;
    int preferredPage_ = -1;  // where a texture first drawn now goes, if it fits
    int drawCalls_ = 0;
    int batches_ = 0;
    int texturesMade_ = 0;
    int pagesMade_ = 0;
    bool releasesPixels_ = false;
    bool moves_ = false;  // the pages are fixed and device copies move (reservePages)
    uint64_t frame_ = 0;  // frames drawn
    int movesLeft_ = 0;   // moves this frame may still make
    float position_ = 0;  // of the quad being drawn in its frame, 0 to 1
    std::vector<std::weak_ptr<DeviceTexture>> movable_;  // device copies of small textures
    Drawn last_;

    // The frame's batches on the geometry path: quads of one canvas and blend mode, and the pixels they
    // cover (a bounding box). Kept between frames so their lists keep their room.
    struct Pending {
        const Quad* quad;
        DeviceTexture* device;
        bool plain;
        SDL_FPoint min, max;
    };
    struct Batch {
        const Canvas* canvas = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        std::vector<Pending> items;
        SDL_FPoint min{}, max{};
    };
    std::vector<Batch> batchList_;
    size_t batchCount_ = 0;

    // The geometry run being collected.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Canvas* runTexture_ = nullptr;
    SDL_BlendMode runMode_ = SDL_BLENDMODE_BLEND;
    bool runOpen_ = false;
};

}  // namespace engine
