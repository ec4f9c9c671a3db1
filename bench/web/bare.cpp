// The baseline page of the browser benchmarks: a bare SDL program built the same way as the game's page (the
// same emscripten, the same -pthread libraries, the same link options that matter), which opens the window
// and the renderer and presents a few filled rectangles on every animation frame. It prints the line the game
// prints at its first present, and keeps each frame's time for the benchmark to read.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <vector>

namespace {

SDL_Renderer* gRenderer = nullptr;
std::vector<float> gTurnMs;
int gFrames = 0;

void frame() {
    const double started = emscripten_get_now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(gRenderer, 40, 30, 20, 255);
    SDL_RenderClear(gRenderer);
    for (int i = 0; i < 8; ++i) {
        SDL_SetRenderDrawColor(gRenderer, 200, static_cast<Uint8>(60 + i * 20), 40, 255);
        const SDL_Rect r{(gFrames * 3 + i * 120) % 1136, 100 + i * 50, 100, 40};
        SDL_RenderFillRect(gRenderer, &r);
    }
    SDL_RenderPresent(gRenderer);
    if (gFrames++ == 0) std::printf("First frame presented, %u ms after SDL started\n", SDL_GetTicks());
    gTurnMs.push_back(static_cast<float>(emscripten_get_now() - started));
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int tessarind_turn_count() {
    return static_cast<int>(gTurnMs.size());
}
extern "C" EMSCRIPTEN_KEEPALIVE double tessarind_turn_ms(int i) {
    if (i < 0 || static_cast<size_t>(i) >= gTurnMs.size()) return -1;
    return static_cast<double>(gTurnMs[static_cast<size_t>(i)]);
}

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1136, 640,
                                          SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    gRenderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                       : nullptr;
    if (!gRenderer) return 1;
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
