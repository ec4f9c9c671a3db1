// The fight frame as the player gets it: the real fight on the first battlefield with its rules scheduled
// (waves, columns, generals), opened through the loading screen as the selection screens open it, played by
// the autoplay bot (walking, strikes, the skill, the lottery), in a window on a private Xvfb display drawn by
// SDL's accelerated renderer (GL, on llvmpipe without a GPU) and presented without vsync. A frame's work is
// the logic step, the scene visit, the drawing and the present. The baseline, measured alternately in the
// same run on the same window: the last fight frame's own quads replayed from its recorded queue and
// presented (the drawing a frame cannot avoid). Each figure is the median over the repetitions.
// Goals: no frame's work over 33 ms after the fight's first half second, the 99th percentile within
// 16.7 ms, and under 16 draw calls per frame at the 99th percentile.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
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
#include "xvfb_display.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWidth = 1136, kHeight = 640;
constexpr int kRepetitions = 5;
constexpr int kFramesPerRepetition = 300;
constexpr int kSettleFrames = 30;  // the fight's first half second
constexpr double kFrameGoalMs = 1000.0 / 60.0, kWorstGoalMs = 33, kDrawCallGoal = 16, kStallMs = 20;
// How long the fight is played in all: past its first skill and its first daily task (two minutes in).
constexpr double kLongFightSeconds = 150;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(v.size())));
    return v[i];
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Repetition {
    double p50 = 0, p99 = 0, worst = 0, replayed = 0, callsP99 = 0, callsWorst = 0, callsMedian = 0;
};

class WindowedFight {
  public:
    explicit WindowedFight(const std::string& display) {
        setenv("DISPLAY", display.c_str(), 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("fight bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                   kHeight, SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl_) return;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdl_, &info) == 0) rendererName_ = info.name;
        backend_ = std::make_unique<engine::SdlRenderer>(sdl_);
        // As the program's window: pages made ahead, the device copy the only one.
        backend_->setReleasesPixels(true);
        backend_->reservePages();
    }
    ~WindowedFight() {
        if (bot_) bot_->stop();
        bot_.reset();
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::Audio::install(nullptr);
        backend_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    bool ok() const { return backend_ != nullptr; }
    const std::string& rendererName() const { return rendererName_; }

    // Launches as the program does, then opens battlefield 40001 through the loading screen and waits for
    // the fight; false when it does not come within a minute.
    bool open(const fs::path& assets, const fs::path& data) {
        if (!benchsupport::openFightOnThePlayersPath(assets, data, {kWidth, kHeight}, [this] { frame(); }))
            return false;
        decodesAtStart_ = engine::TextureCache::getInstance()->mainThreadDecodes();
        bot_ = std::make_unique<AutoPlayer>();
        bot_->start();
        return true;
    }

    // One frame's work: the logic step, the visit, the drawing and the present; its milliseconds. The main
    // thread's own processor time for it is kept too (lastCpuMs), which other processes on the machine do
    // not inflate.
    double frame() {
        const auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        engine::Director* director = engine::Director::getInstance();
        director->step(kStep);
        director->drawScene();
        backend_->render(director->lastQueue());
        SDL_RenderPresent(sdl_);
        pumpEvents();
        lastCpuMs_ = threadCpuMs() - cpuStart;
        return msSince(start);
    }
    double lastCpuMs() const { return lastCpuMs_; }
    // The recorded queue drawn again and presented; its milliseconds.
    double replay(const engine::RenderQueue& queue) {
        const auto start = Clock::now();
        backend_->render(queue);
        SDL_RenderPresent(sdl_);
        pumpEvents();
        return msSince(start);
    }
    int drawCalls() const { return backend_->lastDrawCallCount(); }
    int decodesSinceStart() const {
        return engine::TextureCache::getInstance()->mainThreadDecodes() - decodesAtStart_;
    }

  private:
    static double threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    static void pumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> backend_;
    std::unique_ptr<AutoPlayer> bot_;
    std::string rendererName_;
    int decodesAtStart_ = 0;
    double lastCpuMs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    const fs::path assets = build / "assets";
    if (!fs::exists(assets / "maps" / "40001.png")) {
        std::printf("skipping: the baked assets are missing\n");
        return 0;
    }
    benchsupport::XvfbDisplay display;
    if (display.name().empty()) {
        std::printf("skipping: no Xvfb display could be started\n");
        return 0;
    }
    engine::Log::setSink([](const std::string&) {});
    char pattern[] = "/tmp/tessarind-fight-bench-XXXXXX";
    const char* temp = mkdtemp(pattern);
    if (!temp) return 1;
    std::vector<Repetition> reps;
    double overallWorst = 0, stallWorst = 0, cpuWorst = 0;
    int stalls = 0, cpuStalls = 0;
    int decodes = 0;
    std::string renderer, lastDecode;
    {
        WindowedFight fight(display.name());
        if (!fight.ok() || !fight.open(assets, temp)) {
            std::printf("fight frame: the windowed fight could not be opened\n");
            fs::remove_all(temp);
            return 1;
        }
        renderer = fight.rendererName();
        for (int i = 0; i < kSettleFrames; ++i) fight.frame();
        for (int r = 0; r < kRepetitions; ++r) {
            std::vector<double> ms, calls, replayed;
            for (int i = 0; i < kFramesPerRepetition; ++i) {
                ms.push_back(fight.frame());
                cpuStalls += fight.lastCpuMs() > kStallMs;
                cpuWorst = std::max(cpuWorst, fight.lastCpuMs());
                calls.push_back(fight.drawCalls());
            }
            const engine::RenderQueue recorded = engine::Director::getInstance()->lastQueue();
            for (int i = 0; i < kFramesPerRepetition; ++i) replayed.push_back(fight.replay(recorded));
            Repetition rep;
            rep.p50 = percentile(ms, 50);
            rep.p99 = percentile(ms, 99);
            rep.worst = *std::max_element(ms.begin(), ms.end());
            rep.replayed = percentile(replayed, 50);
            rep.callsMedian = percentile(calls, 50);
            rep.callsP99 = percentile(calls, 99);
            rep.callsWorst = *std::max_element(calls.begin(), calls.end());
            overallWorst = std::max(overallWorst, rep.worst);
            for (double m : ms) stalls += m > kStallMs;
            stallWorst = std::max(stallWorst, rep.worst);
            std::printf(
                "repetition %d: frame p50 %.2f ms, p99 %.2f ms, worst %.2f ms; replayed p50 %.2f ms; draw "
                "calls "
                "median %.0f, p99 %.0f, most %.0f\n",
                r + 1, rep.p50, rep.p99, rep.worst, rep.replayed, rep.callsMedian, rep.callsP99,
                rep.callsWorst);
            reps.push_back(rep);
        }
        // The fight played on to kLongFightSeconds, past the first skill and the first daily task (each
        // opens images and fonts of its own the first time): every frame after the first second counts.
        const int played = kSettleFrames + kRepetitions * kFramesPerRepetition;
        for (int i = played; i < static_cast<int>(kLongFightSeconds * 60); ++i) {
            const double ms = fight.frame();
            if (ms > kStallMs) ++stalls;
            stallWorst = std::max(stallWorst, ms);
            if (fight.lastCpuMs() > kStallMs) ++cpuStalls;
            cpuWorst = std::max(cpuWorst, fight.lastCpuMs());
        }
        decodes = fight.decodesSinceStart();
        lastDecode = engine::TextureCache::getInstance()->lastMainThreadDecode();
    }
    auto med = [&reps](double Repetition::*field) {
        std::vector<double> v;
        for (const Repetition& r : reps) v.push_back(r.*field);
        return median(v);
    };
    const double p50 = med(&Repetition::p50), p99 = med(&Repetition::p99), worst = med(&Repetition::worst),
                 replayed = med(&Repetition::replayed), callsP99 = med(&Repetition::callsP99);
    std::printf(
        "real fight in a window (%s renderer, %d runs of %d frames, medians): frame p50 %.2f ms, p99 %.2f "
        "ms, "
        "worst %.2f ms; replayed frame %.2f ms; ratio fight/replayed frame at p50 %.2f\n",
        renderer.c_str(), kRepetitions, kFramesPerRepetition, p50, p99, worst, replayed, p50 / replayed);
    std::printf("goal: the 99th percentile of a fight frame's work within %.1f ms: %.2f ms, %s\n",
                kFrameGoalMs, p99, p99 <= kFrameGoalMs ? "met" : "MISSED");
    std::printf(
        "goal: no fight frame's work over %.0f ms after the first half second: worst %.2f ms (median of the "
        "runs; %.2f ms over all), %s\n",
        kWorstGoalMs, worst, overallWorst, worst <= kWorstGoalMs ? "met" : "MISSED");
    std::printf(
        "goal: under %.0f draw calls per fight frame at the 99th percentile: %.0f (median %.0f, most %.0f), "
        "%s\n",
        kDrawCallGoal, callsP99, med(&Repetition::callsMedian), med(&Repetition::callsWorst),
        callsP99 < kDrawCallGoal ? "met" : "MISSED");
    std::printf("images decoded on the main thread during the fight: %d (goal: none)%s%s\n", decodes,
                decodes ? "; the last " : "", decodes ? lastDecode.c_str() : "");
    std::printf(
        "goal: no frame's work over %.0f ms in %.0f game seconds of the fight after its first half second "
        "(the "
        "first skill and the first daily task among them): %d (worst %.2f ms), %s\n",
        kStallMs, kLongFightSeconds, stalls, stallWorst, stalls == 0 ? "met" : "MISSED");
    std::printf(
        "goal: no frame whose main-thread processor time passed %.0f ms in those %.0f game seconds (what the "
        "machine's load does not make): %d (worst %.2f ms), %s\n",
        kStallMs, kLongFightSeconds, cpuStalls, cpuWorst, cpuStalls == 0 ? "met" : "MISSED");
    fs::remove_all(temp);
    benchmark::Shutdown();
    return 0;
}
