// Headless autoplay speed: the bot playing the first battlefield on the manual clock, as
// `tessarind --headless --autoplay` runs it (without drawing), reported in game seconds per wall second,
// against a baseline measured in the same run: the same fight for the same game time with nobody at the
// controls. The ratio says how much the bot and the play it causes (strikes, falls, coins, combos) slow the
// headless loop down. A second figure shows what drawing into the null renderer would cost the autoplay.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/null_renderer.h"
#include "engine/resources/file_system.h"
#include "engine/services/audio.h"
#include "game/autoplay/auto_player.h"
#include "game/fight/fight_scene_facade.h"
#include "game/record/user_data.h"

namespace {
namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

constexpr int kBattlefield = 40001;
constexpr int kWarrior = 20001;
constexpr double kGameSeconds = 120;
constexpr float kFrame = 1.0f / 60.0f;

std::map<std::string, double> speeds;  // game seconds per wall second, by benchmark name
engine::NullRenderer nullRenderer;
std::string dataDir;  // the fresh record's directory, removed at the end

engine::Director* director() {
    return engine::Director::getInstance();
}

// The baked assets beside the benchmark programs, a fresh record, the manual clock and silent audio.
void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Log::setSink([](const std::string&) {});
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    engine::FileSystem::getInstance()->setResourceRoot(
        (self.parent_path().parent_path() / "assets").string() + "/");
    char pattern[] = "/tmp/tessarind-autoplay-bench-XXXXXX";
    if (const char* temp = mkdtemp(pattern)) dataDir = temp;
    engine::FileSystem::getInstance()->setWritablePath(dataDir.empty() ? "/tmp/" : dataDir + "/");
    engine::Clock::install(std::make_shared<engine::ManualClock>(engine::SystemClock().now()));
    engine::Audio::install(std::make_shared<engine::NullAudio>());
    director()->setDesignResolutionSize({1136, 640});
}

// Plays a fresh fight for kGameSeconds; returns the wall seconds it took.
double play(bool bot, bool draw) {
    setUpOnce();
    director()->setRenderer(draw ? &nullRenderer : nullptr);
    UserData::getInstance()->setCurrentMoney(1000);
    FightSceneFacade::getInstance()->openFightDirect(kBattlefield, kWarrior);
    director()->step(0);
    std::unique_ptr<AutoPlayer> player;
    if (bot) {
        player = std::make_unique<AutoPlayer>();
        player->start();
    }
    const int frames = static_cast<int>(kGameSeconds * 60);
    const auto start = WallClock::now();
    for (int i = 0; i < frames; ++i) director()->step(kFrame);
    const double wall = std::chrono::duration<double>(WallClock::now() - start).count();
    player.reset();
    return wall;
}

void run(benchmark::State& state, const char* name, bool bot, bool draw) {
    double total = 0;
    for (auto _ : state) {
        const double wall = play(bot, draw);
        total += wall;
        state.SetIterationTime(wall);
    }
    speeds[name] = kGameSeconds * static_cast<double>(state.iterations()) / total;
    state.counters["game_s_per_wall_s"] = speeds[name];
}

// Baseline: the fight with nobody playing, undrawn like the autoplay.
void BM_IdleFight(benchmark::State& state) {
    run(state, "idle", false, false);
}
BENCHMARK(BM_IdleFight)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The autoplay as the headless program runs it.
void BM_Autoplay(benchmark::State& state) {
    run(state, "autoplay", true, false);
}
BENCHMARK(BM_Autoplay)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The autoplay drawn into the null renderer every frame, as a headless run with a screenshot does.
void BM_AutoplayDrawn(benchmark::State& state) {
    run(state, "drawn", true, true);
}
BENCHMARK(BM_AutoplayDrawn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (speeds.count("idle") && speeds.count("autoplay")) {
        std::printf(
            "headless autoplay: %.0f game seconds per wall second, ratio %.2f x the idle fight (%.0f)\n",
            speeds["autoplay"], speeds["autoplay"] / speeds["idle"], speeds["idle"]);
    }
    if (speeds.count("autoplay") && speeds.count("drawn")) {
        std::printf("autoplay drawn every frame: %.0f game seconds per wall second, ratio %.2f x undrawn\n",
                    speeds["drawn"], speeds["drawn"] / speeds["autoplay"]);
    }
    director()->reset();
    director()->setRenderer(nullptr);
    benchmark::Shutdown();
    std::error_code ec;
    if (!dataDir.empty()) fs::remove_all(dataDir, ec);
    return 0;
}
