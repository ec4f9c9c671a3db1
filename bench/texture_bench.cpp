// Loading 40 sheet images through the texture cache's loader thread against decoding them one after another
// on the main thread, in the same run. Two ratios: wall time (the loader should cost little over decoding in
// place) and the main thread's own time (what the loading screen keeps for drawing while the loader works).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/resources/file_system.h"
#include "engine/resources/texture_cache.h"

namespace {
namespace fs = std::filesystem;

constexpr int kImages = 40;
constexpr int kSize = 512;

// Sheet-like images: shapes with soft edges and noise, so the PNGs compress like real art does.
std::vector<std::string> writeImages(const fs::path& dir) {
    std::vector<std::string> names;
    std::mt19937 rng(3);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < kImages; ++i) {
        auto* px = static_cast<uint8_t*>(s->pixels);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                uint8_t* p = px + y * s->pitch + x * 4;
                int cell = ((x / 64) + (y / 64) * 8 + i) % 7;
                p[0] = static_cast<uint8_t>(cell * 36 + static_cast<int>(rng() & 15));
                p[1] = static_cast<uint8_t>((x + i * 9) & 255);
                p[2] = static_cast<uint8_t>((y * 2) & 255);
                p[3] = ((x % 64) > 8 && (y % 64) > 8) ? 255 : 0;
            }
        }
        std::string name = "sheet_" + std::to_string(i) + ".png";
        IMG_SavePNG(s, (dir / name).string().c_str());
        names.push_back(name);
    }
    SDL_FreeSurface(s);
    return names;
}

struct Timing {
    double wall = 0;
    double mainThread = 0;
};
std::map<std::string, Timing> results;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void syncLoad(benchmark::State& state, const std::vector<std::string>& names) {
    auto* cache = engine::TextureCache::getInstance();
    Timing t;
    for (auto _ : state) {
        cache->removeAll();
        auto wall = std::chrono::steady_clock::now();
        double cpu = threadCpuSeconds();
        for (const auto& n : names) benchmark::DoNotOptimize(cache->addImage(n));
        t.mainThread += threadCpuSeconds() - cpu;
        t.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
    results["sync"] = {t.wall / static_cast<double>(state.iterations()),
                       t.mainThread / static_cast<double>(state.iterations())};
}

void asyncLoad(benchmark::State& state, const std::vector<std::string>& names) {
    auto* cache = engine::TextureCache::getInstance();
    auto* director = engine::Director::getInstance();
    Timing t;
    for (auto _ : state) {
        cache->removeAll();
        int done = 0;
        auto wall = std::chrono::steady_clock::now();
        double cpu = threadCpuSeconds();
        for (const auto& n : names) cache->addImageAsync(n, [&done](engine::TexturePtr) { ++done; });
        // The main thread keeps stepping frames, as the loading screen does, until the last image arrives.
        while (done < kImages) {
            director->step(0);
            if (done < kImages) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        t.mainThread += threadCpuSeconds() - cpu;
        t.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
    results["async"] = {t.wall / static_cast<double>(state.iterations()),
                        t.mainThread / static_cast<double>(state.iterations())};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("tessarind-texture-bench-" + std::to_string(rd()));
    fs::create_directories(dir);
    engine::FileSystem::getInstance()->setResourceRoot(dir.string());
    auto names = writeImages(dir);

    benchmark::RegisterBenchmark("decode_40_sheets/main_thread",
                                 [&](benchmark::State& s) { syncLoad(s, names); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("decode_40_sheets/loader_thread",
                                 [&](benchmark::State& s) { asyncLoad(s, names); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();

    if (results.count("sync") && results.count("async")) {
        const Timing& s = results["sync"];
        const Timing& a = results["async"];
        std::printf("ratio wall time main-thread decoding/loader thread: %.3f (%.1f ms vs %.1f ms)\n",
                    s.wall / a.wall, s.wall * 1e3, a.wall * 1e3);
        std::printf(
            "ratio main-thread busy time main-thread decoding/loader thread: %.1f (%.1f ms vs %.1f ms)\n",
            s.mainThread / a.mainThread, s.mainThread * 1e3, a.mainThread * 1e3);
    }
    fs::remove_all(dir);
    benchmark::Shutdown();
    return 0;
}
