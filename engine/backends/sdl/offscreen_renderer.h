// The offscreen backend: SDL's software renderer drawing into a pixel buffer of a fixed size, with no
// display. Used for screenshots of headless runs and for image tests; writes PNG files.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/geometry.h"

namespace engine {

class OffscreenRenderer : public Renderer {
  public:
    // A width × height pixel buffer. ok() tells whether it could be made. The path picks how sprites are
    // drawn (Auto: by SDL_RenderCopyEx, as on any software renderer).
    OffscreenRenderer(int width, int height, SdlRenderer::Path path = SdlRenderer::Path::Auto);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return backend_ != nullptr; }
    void render(const RenderQueue& queue) override;
    int lastBatchCount() const override { return backend_ ? backend_->lastBatchCount() : 0; }
    // SDL draw calls of the last frame.
    int lastDrawCallCount() const { return backend_ ? backend_->lastDrawCallCount() : 0; }

    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // The pixel at (x, y), y down from the top row.
    Color4B pixel(int x, int y) const;
    // Writes the last frame as a PNG; false (with a log line) when it cannot.
    bool savePng(const std::string& path) const;

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> backend_;
};

}  // namespace engine
