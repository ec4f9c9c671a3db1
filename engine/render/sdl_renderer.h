// The SDL2 drawing backend. On an accelerated renderer every run of consecutive quads with one texture and one
// blend mode is one SDL_RenderGeometry call (colour and opacity in the vertices). On SDL's software renderer,
// where geometry is slow, sprites (rectangles, possibly turned or mirrored) are drawn with SDL_RenderCopyEx and
// only other shapes go through geometry. Design coordinates (y up) are stretched over the whole output.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/render_queue.h"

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

    // Clears the output and draws the queue; presenting is the caller's.
    void render(const RenderQueue& queue) override;
    // SDL draw calls of the last frame.
    int lastBatchCount() const override { return drawCalls_; }
    bool usesCopyEx() const { return copyEx_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

    // Reads back what the renderer's target holds and writes it as a PNG. Call before presenting.
    bool saveScreenshot(const std::string& path) const;

private:
    struct DeviceTexture;

    DeviceTexture* deviceTexture(const Texture& texture);
    SDL_BlendMode blendMode(BlendFunc blend);
    void applyBlend(DeviceTexture* device, SDL_BlendMode mode);
    // Appends a quad to the pending geometry run (flushing first when it cannot join it).
    void addGeometry(const Quad& quad, bool plain, DeviceTexture* device, SDL_BlendMode mode);
    void flushGeometry();
    // Draws a rectangle-shaped quad of one colour by SDL_RenderCopyEx; false when it is not one. Plain quads
    // (no texture) copy the white pixel.
    bool tryCopy(const Quad& quad, bool plain, DeviceTexture* device, SDL_BlendMode mode);
    SDL_FPoint toPixels(Vec2 p) const { return {p.x * scaleX_, outputHeight_ - p.y * scaleY_}; }

    SDL_Renderer* renderer_;
    bool copyEx_;
    bool linearFiltering_;
    std::shared_ptr<int> alive_;  // device textures check it before destroying themselves
    TexturePtr white_;            // what plain quads sample
    std::vector<std::weak_ptr<DeviceTexture>> made_;

    float scaleX_ = 1, scaleY_ = 1, outputHeight_ = 0;
    int drawCalls_ = 0;

    // The geometry run being collected.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    DeviceTexture* runTexture_ = nullptr;
    SDL_BlendMode runMode_ = SDL_BLENDMODE_BLEND;
    bool runOpen_ = false;
};

}  // namespace engine
