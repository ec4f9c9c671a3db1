// Drawing 2,000 turned, alpha-blended sprites of one sheet through the scene graph and the SDL backend,
// against hand-written SDL loops drawing the same sprites, in the same run:
//   accelerated renderer: engine (visit + SdlRenderer, geometry path) vs one SDL_RenderGeometry call
//   software renderer:    engine (visit + SdlRenderer, copy path) vs one SDL_RenderCopyEx per sprite
// Every frame ends by reading back one pixel, so the GPU has finished it before the clock stops. The
// accelerated pair needs a display (X11, e.g. Xvfb) or SDL's offscreen video driver with EGL; without one it
// is skipped with the reason printed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/widgets/sprite.h"

namespace {

constexpr int kWidth = 1136, kHeight = 640;
constexpr int kSprites = 2000;
constexpr int kFrame = 64, kColumns = 8;  // the sheet: 8 × 8 frames of 64 × 64
constexpr uint8_t kOpacity = 230;

struct SpriteParams {
    float x, y, degrees;
    int frame;
};

// The sheet: soft-edged discs of varying colour, transparent around them.
engine::TexturePtr makeSheet() {
    const int n = kFrame * kColumns;
    std::vector<uint8_t> px(engine::rgbaBytes(n, n));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            int f = (y / kFrame) * kColumns + x / kFrame;
            float dx = static_cast<float>((x % kFrame) - kFrame / 2) + 0.5f,
                  dy = static_cast<float>((y % kFrame) - kFrame / 2) + 0.5f;
            float edge = std::clamp(kFrame / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &px[engine::rgbaOffset(x, y, n)];
            p[0] = static_cast<uint8_t>(80 + f * 2);
            p[1] = static_cast<uint8_t>(255 - f * 3);
            p[2] = static_cast<uint8_t>((x % kFrame) * 4);
            p[3] = static_cast<uint8_t>(edge * 255);
        }
    }
    return std::make_shared<engine::Texture>(n, n, std::move(px), "bench-sheet");
}

std::vector<SpriteParams> makeParams() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(0, kWidth), uy(0, kHeight), ur(0, 360);
    std::vector<SpriteParams> out;
    for (int i = 0; i < kSprites; ++i) out.push_back({ux(rng), uy(rng), ur(rng), i % (kColumns * kColumns)});
    return out;
}

SDL_Rect frameRect(int f) {
    return {(f % kColumns) * kFrame, (f / kColumns) * kFrame, kFrame, kFrame};
}

// The scene graph the engine draws: one sprite node per sprite, sharing the sheet.
void buildScene(const engine::TexturePtr& sheet, const std::vector<SpriteParams>& params) {
    auto scene = engine::Scene::create();
    for (const auto& p : params) {
        auto frame = std::make_shared<engine::SpriteFrame>();
        SDL_Rect r = frameRect(p.frame);
        frame->texture = sheet;
        frame->rect = engine::Rect(static_cast<float>(r.x), static_cast<float>(r.y), kFrame, kFrame);
        frame->originalSize = frame->rect.size;
        auto sprite = engine::Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(p.x, p.y);
        sprite->setRotation(p.degrees);
        sprite->setOpacity(kOpacity);
        scene->addChild(sprite);
    }
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(nullptr);
    director->setFrameSize(engine::Size(kWidth, kHeight));
    director->runWithScene(scene);
    director->step(0);
}

void finishFrame(SDL_Renderer* r) {
    SDL_Rect one{kWidth / 2, kHeight / 2, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

SDL_Texture* uploadSheet(SDL_Renderer* r, const engine::Texture& sheet, bool linear) {
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sheet.width(), sheet.height());
    SDL_UpdateTexture(t, nullptr, sheet.pixels().data(), sheet.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

// Seconds per frame of each benchmark's last run, for the ratio lines.
std::map<std::string, double>& results() {
    static std::map<std::string, double> r;
    return r;
}

template <typename Frame>
void timeFrames(benchmark::State& state, const std::string& name, Frame frame) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    results()[name] = seconds / static_cast<double>(state.iterations());
    state.counters["sprites/s"] = benchmark::Counter(
        static_cast<double>(kSprites) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void engineFrame(engine::SdlRenderer& backend) {
    engine::Director* director = engine::Director::getInstance();
    director->drawScene();
    backend.render(director->lastQueue());
    finishFrame(backend.sdlRenderer());
}

void rawGeometryFrame(SDL_Renderer* r, SDL_Texture* tex, const std::vector<SpriteParams>& params) {
    static std::vector<SDL_Vertex> verts;
    static std::vector<int> indices;
    verts.clear();
    if (indices.empty()) {
        for (int k = 0; k < kSprites; ++k) {
            for (int c : {0, 1, 2, 2, 1, 3}) indices.push_back(4 * k + c);
        }
    }
    const float sheet = kFrame * kColumns;
    const SDL_Color color{255, 255, 255, kOpacity};
    for (const auto& p : params) {
        float rad = p.degrees * std::numbers::pi_v<float> / 180;
        float cs = std::cos(rad), sn = std::sin(rad), h = kFrame / 2.0f;
        SDL_Rect fr = frameRect(p.frame);
        float u0 = static_cast<float>(fr.x) / sheet, v0 = static_cast<float>(fr.y) / sheet,
              u1 = static_cast<float>(fr.x + kFrame) / sheet, v1 = static_cast<float>(fr.y + kFrame) / sheet;
        // Corners top left, top right, bottom left, bottom right on screen, turned clockwise about the
        // centre.
        const float cx[4] = {-h, h, -h, h}, cy[4] = {-h, -h, h, h};
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
        float sx = p.x, sy = kHeight - p.y;
        for (int i = 0; i < 4; ++i) {
            verts.push_back(
                {{sx + cx[i] * cs - cy[i] * sn, sy + cx[i] * sn + cy[i] * cs}, color, {us[i], vs[i]}});
        }
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderGeometry(r, tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
    finishFrame(r);
}

void rawCopyFrame(SDL_Renderer* r, SDL_Texture* tex, const std::vector<SpriteParams>& params) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetTextureAlphaMod(tex, kOpacity);
    for (const auto& p : params) {
        SDL_Rect src = frameRect(p.frame);
        SDL_FRect dst{p.x - kFrame / 2.0f, kHeight - p.y - kFrame / 2.0f, kFrame, kFrame};
        SDL_RenderCopyExF(r, tex, &src, &dst, static_cast<double>(p.degrees), nullptr, SDL_FLIP_NONE);
    }
    finishFrame(r);
}

struct Accelerated {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::string why;
};

Accelerated openAccelerated() {
    Accelerated a;
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        a.why = std::string("no video driver: ") + SDL_GetError();
        return a;
    }
    a.window = SDL_CreateWindow("render_bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (a.window) a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    if (!a.renderer || SDL_GetRendererInfo(a.renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) {
        a.why = std::string("no accelerated renderer: ") + SDL_GetError();
        return a;
    }
    // Both sides draw into the same off-window target of the window's size.
    a.target =
        SDL_CreateTexture(a.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    if (!a.target || SDL_SetRenderTarget(a.renderer, a.target) != 0) {
        a.why = std::string("no render target: ") + SDL_GetError();
        return a;
    }
    std::printf("accelerated renderer: %s (video driver %s)\n", info.name, SDL_GetCurrentVideoDriver());
    return a;
}

void printRatio(const char* what, const char* measured, const char* baseline) {
    auto& r = results();
    if (!r.count(measured) || !r.count(baseline)) return;
    double ratio = r[baseline] / r[measured];
    std::printf("ratio %s: %.3f (engine %.2f ms/frame, raw %.2f ms/frame; goal >= 0.8)\n", what, ratio,
                r[measured] * 1e3, r[baseline] * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    auto sheet = makeSheet();
    auto params = makeParams();
    buildScene(sheet, params);

    // Software renderer on a pixel buffer: needs no display.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    auto softwareBackend = std::make_unique<engine::SdlRenderer>(software);
    SDL_Texture* softwareSheet = uploadSheet(software, *sheet, false);
    benchmark::RegisterBenchmark("software/engine_copy_path",
                                 [&](benchmark::State& s) {
                                     timeFrames(s, "software/engine", [&] { engineFrame(*softwareBackend); });
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("software/raw_RenderCopyEx",
                                 [&](benchmark::State& s) {
                                     timeFrames(s, "software/raw",
                                                [&] { rawCopyFrame(software, softwareSheet, params); });
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    Accelerated gpu = openAccelerated();
    std::unique_ptr<engine::SdlRenderer> gpuBackend;
    SDL_Texture* gpuSheet = nullptr;
    if (gpu.why.empty()) {
        gpuBackend = std::make_unique<engine::SdlRenderer>(gpu.renderer);
        gpuSheet = uploadSheet(gpu.renderer, *sheet, true);
        benchmark::RegisterBenchmark("accelerated/engine_geometry_path",
                                     [&](benchmark::State& s) {
                                         timeFrames(s, "accelerated/engine",
                                                    [&] { engineFrame(*gpuBackend); });
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            "accelerated/raw_RenderGeometry",
            [&](benchmark::State& s) {
                timeFrames(s, "accelerated/raw", [&] { rawGeometryFrame(gpu.renderer, gpuSheet, params); });
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    } else {
        std::printf("skipping the accelerated benchmarks: %s\n", gpu.why.c_str());
    }

    benchmark::RunSpecifiedBenchmarks();
    printRatio("accelerated engine/raw SDL_RenderGeometry", "accelerated/engine", "accelerated/raw");
    printRatio("software engine/raw SDL_RenderCopyEx", "software/engine", "software/raw");

    gpuBackend.reset();
    engine::Director::getInstance()->reset();
    if (gpu.renderer) SDL_DestroyRenderer(gpu.renderer);
    if (gpu.window) SDL_DestroyWindow(gpu.window);
    softwareBackend.reset();
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    benchmark::Shutdown();
    return 0;
}
