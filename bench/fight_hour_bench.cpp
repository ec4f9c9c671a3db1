// A whole game hour of the real fight on the player's path: launched as the program launches, battlefield
// 40001 opened through the loading screen, the autoplay bot playing (strikes, skills, generals, the lottery,
// the daily tasks, the online reward), every frame drawn by the SDL backend on its geometry path (the one the
// accelerated renderer takes, with the same shared pages and batching) into a small software target, stepped
// as fast as the machine goes. What it guards, over the hour:
// - draw calls per frame under 16 at the 99th percentile, for the whole hour and for every game minute of it;
// - no image decoded on the main thread once the fight is open (the first skill's banner font and the first
//   daily task's panel included), and no shared page made after the fight's first second (a new 2048² page
//   costs the GPU a frame's time); textures of their own first drawn mid-fight are counted beside it;
// - memory: peak resident size within 150 MB, and no steady growth (the last ten minutes against the ten
//   after the half hour); the program fails on growth, so a soak can run it.
// The baseline of the ratios is the fight's own first minute. Run with --minutes N for a shorter fight.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/resources/texture_cache.h"
#include "engine/services/audio.h"
#include "game/autoplay/auto_player.h"
#include "players_path_fight.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFramesPerMinute = 3600;
constexpr int kFirstSecond = 60;
// A quarter of the design size each way: the batching does not depend on the output size, the rasterising
// does, and the geometry path on the software renderer costs by the pixel.
constexpr int kWidth = 284, kHeight = 160;
constexpr double kDrawCallGoal = 16, kStallMs = 20, kPeakGoalMb = 150;
// Growth allowed between the two stretches compared before it counts as steady.
constexpr double kGrowthSlackMb = 4;

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(v.size())));
    return v[i];
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A field of /proc/self/status in MB (VmRSS, VmHWM), 0 when it cannot be read.
double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atof(line.c_str() + n + 1) / 1024.0;
    }
    return 0;
}

class HourFight {
  public:
    HourFight() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
        if (sdl_) backend_ = std::make_unique<engine::SdlRenderer>(sdl_, engine::SdlRenderer::Path::Geometry);
        // As the program's window does: the device copy is the only one, the pages made ahead.
        if (backend_) {
            backend_->setReleasesPixels(true);
            backend_->reservePages();
        }
    }
    ~HourFight() {
        if (bot_) bot_->stop();
        bot_.reset();
        engine::Director::getInstance()->reset();
        engine::Audio::install(nullptr);
        backend_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
        SDL_Quit();
    }
    bool ok() const { return backend_ != nullptr; }

    // Launches as the program does and opens the fight through the loading screen; false when it does not
    // come within a minute.
    bool open(const fs::path& assets, const fs::path& data) {
        if (!benchsupport::openFightOnThePlayersPath(assets, data, {1136, 640}, [this] { frame(); }))
            return false;
        decodesAtStart_ = engine::TextureCache::getInstance()->mainThreadDecodes();
        bot_ = std::make_unique<AutoPlayer>();
        bot_->start();
        return true;
    }

    // One frame: the logic step, the visit and the drawing; its milliseconds.
    double frame() {
        const auto start = Clock::now();
        engine::Director* director = engine::Director::getInstance();
        director->step(kStep);
        director->drawScene();
        backend_->render(director->lastQueue());
        return msSince(start);
    }
    int drawCalls() const { return backend_->lastDrawCallCount(); }
    int texturesMade() const { return backend_->texturesMade(); }
    int pagesMade() const { return backend_->pagesMade(); }
    int pagesInUse() const { return backend_->pagesInUse(); }
    int decodesSinceStart() const {
        return engine::TextureCache::getInstance()->mainThreadDecodes() - decodesAtStart_;
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> backend_;
    std::unique_ptr<AutoPlayer> bot_;
    int decodesAtStart_ = 0;
};

double mean(const std::vector<double>& v, size_t from, size_t to) {
    to = std::min(to, v.size());
    if (from >= to) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += v[i];
    return sum / static_cast<double>(to - from);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    int minutes = 60;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--minutes") == 0) minutes = std::max(1, std::atoi(argv[i + 1]));
    }
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    const fs::path assets = build / "assets";
    if (!fs::exists(assets / "maps" / "40001.png")) {
        std::printf("skipping: the baked assets are missing\n");
        return 0;
    }
    engine::Log::setSink([](const std::string&) {});
    char pattern[] = "/tmp/tessarind-hour-bench-XXXXXX";
    const char* temp = mkdtemp(pattern);
    if (!temp) return 1;
    const auto wallStart = Clock::now();
    std::vector<double> calls, minuteP99, minuteRss, minuteMs;
    double stallsWorst = 0;
    int stalls = 0, decodes = 0, texturesMidFight = 0, pagesMidFight = 0, pages = 0;
    std::string lastDecode;
    {
        HourFight fight;
        if (!fight.ok() || !fight.open(assets, temp)) {
            std::printf("fight hour: the fight could not be opened\n");
            fs::remove_all(temp);
            return 1;
        }
        calls.reserve(static_cast<size_t>(minutes) * kFramesPerMinute);
        int madeAfterFirstSecond = 0, pagesAfterFirstSecond = 0;
        for (int m = 0; m < minutes; ++m) {
            std::vector<double> minute, ms;
            for (int f = 0; f < kFramesPerMinute; ++f) {
                const double took = fight.frame();
                const bool settled = m > 0 || f >= kFirstSecond;
                if (m == 0 && f == kFirstSecond) {
                    madeAfterFirstSecond = fight.texturesMade();
                    pagesAfterFirstSecond = fight.pagesMade();
                }
                if (settled && took > kStallMs) {
                    ++stalls;
                    stallsWorst = std::max(stallsWorst, took);
                }
                minute.push_back(fight.drawCalls());
                ms.push_back(took);
            }
            calls.insert(calls.end(), minute.begin(), minute.end());
            minuteP99.push_back(percentile(minute, 99));
            minuteMs.push_back(percentile(ms, 50));
            minuteRss.push_back(statusMb("VmRSS"));
            std::printf(
                "minute %2d: draw calls p50 %.0f, p99 %.0f; frame p50 %.2f ms; pages %d; rss %.1f MB\n",
                m + 1, percentile(minute, 50), minuteP99.back(), minuteMs.back(), fight.pagesInUse(),
                minuteRss.back());
            std::fflush(stdout);
        }
        decodes = fight.decodesSinceStart();
        lastDecode = engine::TextureCache::getInstance()->lastMainThreadDecode();
        texturesMidFight = fight.texturesMade() - madeAfterFirstSecond;
        pagesMidFight = fight.pagesMade() - pagesAfterFirstSecond;
        pages = fight.pagesInUse();
    }
    const double p99 = percentile(calls, 99);
    const double worstMinute = *std::max_element(minuteP99.begin(), minuteP99.end());
    const double peak = statusMb("VmHWM");
    // Steady growth: the last ten minutes against the ten after the half (by then every image the fight
    // shows has been drawn once; an image first drawn later adds its device copy once, which is no leak).
    const size_t n = minuteRss.size();
    const size_t span = std::max<size_t>(1, std::min<size_t>(10, n / 4));
    const double early = mean(minuteRss, n / 2, n / 2 + span);
    const double late = mean(minuteRss, n - span, n);
    const double growth = late - early;
    std::printf("fight hour: %d game minutes in %.0f s of wall time\n", minutes, msSince(wallStart) / 1000);
    std::printf(
        "goal: under %.0f draw calls per fight frame at the 99th percentile over %d game minutes: %.0f "
        "(worst "
        "minute's p99 %.0f; ratio to the first minute's p99 %.2f; pages in use at the end %d), %s\n",
        kDrawCallGoal, minutes, p99, worstMinute, worstMinute / std::max(1.0, minuteP99.front()), pages,
        p99 < kDrawCallGoal && worstMinute < kDrawCallGoal ? "met" : "MISSED");
    std::printf(
        "goal: no image decoded on the main thread during the fight: %d%s%s, and no shared page made after "
        "the first second: %d, %s (textures of their own made then, large images first drawn: %d)\n",
        decodes, decodes ? ", the last " : "", decodes ? lastDecode.c_str() : "", pagesMidFight,
        decodes == 0 && pagesMidFight == 0 ? "met" : "MISSED", texturesMidFight);
    std::printf(
        "frames whose work (step, visit, drawing) passed %.0f ms after the first second: %d (worst %.1f ms); "
        "ratio of the last minute's median frame to the first's %.2f\n",
        kStallMs, stalls, stallsWorst, minuteMs.back() / std::max(1e-6, minuteMs.front()));
    std::printf(
        "goal: peak resident memory of the fight within %.0f MB: %.1f MB, %s; growth %.1f MB (%.1f MB early, "
        "%.1f MB late; goal: at most %.0f MB), %s\n",
        kPeakGoalMb, peak, peak <= kPeakGoalMb ? "met" : "MISSED", growth, early, late, kGrowthSlackMb,
        growth <= kGrowthSlackMb ? "met" : "MISSED");
    fs::remove_all(temp);
    benchmark::Shutdown();
    return growth <= kGrowthSlackMb ? 0 : 1;
}
