// The widget gallery in a window of its own: every engine widget with generated art, drawn by the SDL
// renderer; the mouse presses the buttons, drags the slider and scrolls the list. With --screenshot PATH it
// draws the gallery's ninetieth frame (a second and a half in) offscreen instead, writes it as a PNG and
// ends.
//   build/widget_gallery [--screenshot gallery.png]
#include <SDL.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/backends/sdl/offscreen_renderer.h"
#include "engine/backends/sdl/sdl_backends.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/director.h"
#include "engine/resources/texture_cache.h"
#include "examples/widget_gallery/widget_gallery.h"

namespace {

constexpr float kStep = 1.0f / 60;

// Starts the gallery at its design size; its generated font and particle files go into a fresh directory.
bool startGallery(std::string& workDir) {
    std::error_code ec;
    workDir = (std::filesystem::temp_directory_path(ec) / "widget-gallery-XXXXXX").string();
    if (ec || !mkdtemp(workDir.data())) return false;
    workDir += "/";
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize({examples::WidgetGallery::kWidth, examples::WidgetGallery::kHeight});
    director->setDesignResolutionSize({examples::WidgetGallery::kWidth, examples::WidgetGallery::kHeight});
    director->runWithScene(examples::WidgetGallery::createScene(workDir));
    return true;
}

int screenshot(const char* path) {
    engine::Director* director = engine::Director::getInstance();
    engine::OffscreenRenderer offscreen(static_cast<int>(examples::WidgetGallery::kWidth),
                                        static_cast<int>(examples::WidgetGallery::kHeight));
    for (int i = 1; i < 90; ++i) director->step(kStep);
    // The bitmap font's page comes from the texture loader; the picture waits for it, however slow the run.
    engine::TextureCache::getInstance()->waitForLoads();
    director->setRenderer(&offscreen);
    director->step(kStep);
    director->setRenderer(nullptr);
    return offscreen.ok() && offscreen.savePng(path) ? 0 : 1;
}

int window() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "widget_gallery: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    const int w = static_cast<int>(examples::WidgetGallery::kWidth);
    const int h = static_cast<int>(examples::WidgetGallery::kHeight);
    SDL_Window* win =
        SDL_CreateWindow("Widget gallery", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Renderer* sdl = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!sdl) {
        std::fprintf(stderr, "widget_gallery: cannot open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    {
        engine::SdlRenderer backend(sdl);
        engine::Director* director = engine::Director::getInstance();
        engine::TouchDispatcher* touches = director->getTouchDispatcher();
        const engine::Size windowSize(static_cast<float>(w), static_cast<float>(h));
        auto at = [&](int x, int y) {
            return director->windowToDesign({static_cast<float>(x), static_cast<float>(y)}, windowSize);
        };
        director->setRenderer(&backend);
        bool down = false;
        for (bool open = true; open;) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) open = false;
                if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                    down = true;
                    touches->touchBegan(0, at(e.button.x, e.button.y));
                } else if (e.type == SDL_MOUSEMOTION && down) {
                    touches->touchMoved(0, at(e.motion.x, e.motion.y));
                } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && down) {
                    down = false;
                    touches->touchEnded(0, at(e.button.x, e.button.y));
                }
            }
            director->step(kStep);  // draws through the backend
            SDL_RenderPresent(sdl);
        }
        director->setRenderer(nullptr);
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::installSdlBackends();
    std::string workDir;
    if (!startGallery(workDir)) {
        std::fprintf(stderr, "widget_gallery: cannot make a working directory\n");
        return 1;
    }
    const int code = argc == 3 && std::strcmp(argv[1], "--screenshot") == 0 ? screenshot(argv[2]) : window();
    std::error_code ec;
    std::filesystem::remove_all(workDir, ec);
    return code;
}
