// An SDL software renderer on an RGBA surface, and PNG output of that surface.
#include "engine/backends/sdl/offscreen_renderer.h"

#include <SDL_image.h>

#include "engine/core/log.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer(int width, int height, SdlRenderer::Path path) {
    if (width <= 0 || height <= 0) {
        ENGINE_LOG("OffscreenRenderer: bad size %dx%d", width, height);
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    if (!renderer_) {
        ENGINE_LOG("OffscreenRenderer: cannot make a %dx%d buffer: %s", width, height, SDL_GetError());
        return;
    }
    backend_ = std::make_unique<SdlRenderer>(renderer_, path);
}

OffscreenRenderer::~OffscreenRenderer() {
    backend_.reset();  // its textures go before the renderer that owns them
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::render(const RenderQueue& queue) {
    if (!backend_) return;
    backend_->render(queue);
    SDL_RenderFlush(renderer_);
}

Color4B OffscreenRenderer::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool OffscreenRenderer::savePng(const std::string& path) const {
    if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
        ENGINE_LOG("OffscreenRenderer: cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
