// A whole fight frame as the player gets it: the real fight layer on the first battlefield with the baked
// assets, 60 soldiers walking in place over the five lanes, a stream of coins in flight to the gold counter,
// the logic step and the offscreen software drawing of the frame. Two baselines are measured in the same run
// on the same backend: the frame's own quads replayed straight from a recorded queue (the drawing a frame
// cannot avoid, without logic or scene-graph visit), and the same number of plain untextured quads of the
// same sizes. Also reports the quads and the backend's draw batches of a full-field frame (goal: under 40
// batches), and the draw calls the same frame takes on the geometry path, where every batch is one call.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/resources/file_system.h"
#include "engine/services/audio.h"
#include "game/actors/npc.h"
#include "game/actors/npc_manager.h"
#include "game/battle/boss_status.h"
#include "game/battle/fight_manager.h"
#include "game/fight/boss_avatar_facade.h"
#include "game/fight/fight_scene.h"
#include "game/fight/fight_scene_facade.h"
#include "game/fight/money_layer.h"
#include "game/fight/money_layer_manager.h"
#include "game/record/user_data.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kField = 60;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1136, kHeight = 640;

std::map<std::string, double> seconds;  // per frame, by benchmark name
int quadsPerFrame = 0, batchesPerFrame = 0, coinsInFlight = 0;
engine::RenderQueue lastFrame;  // the last full-field frame, drawn once more on the geometry path at the end

engine::Director* director() {
    return engine::Director::getInstance();
}

// The fight on the offscreen backend, its field held at 60 soldiers and coins flying.
class Arena {
  public:
    static Arena& get() {
        static Arena arena;
        return arena;
    }
    bool ok() const { return ok_; }

    // One frame of play: a coin every fourth frame, then the engine frame (logic and drawing).
    void frame() {
        if (++frames_ % 4 == 0) {
            const NPCPtr& npc =
                NPCManager::getInstance()->getAllNpc()[static_cast<size_t>(frames_ / 4) % kField];
            MoneyLayerManager::getInstance()->showMoney(npc->getPosition(), 1 + frames_ % 90);
        }
        director()->step(kFrame);
    }
    engine::OffscreenRenderer& renderer() { return renderer_; }

  private:
    Arena() : renderer_(kWidth, kHeight) {
        engine::Log::setSink([](const std::string&) {});
        const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
        char pattern[] = "/tmp/tessarind-fight-bench-XXXXXX";
        const char* temp = mkdtemp(pattern);
        engine::FileSystem::getInstance()->setResourceRoot((build / "assets").string() + "/");
        engine::FileSystem::getInstance()->setWritablePath(temp ? std::string(temp) + "/" : "/tmp/");
        if (!fs::exists(build / "assets" / "maps" / "40001.png") || !renderer_.ok()) return;
        engine::Clock::install(std::make_shared<engine::ManualClock>());
        audio_ = std::make_shared<engine::NullAudio>();
        engine::Audio::install(audio_);
        director()->setDesignResolutionSize({kWidth, kHeight});
        director()->setRenderer(&renderer_);

        UserData::getInstance()->setCurrentMoney(1 << 30);
        if (!FightSceneFacade::getInstance()->openFightDirect(40001, 20001)) return;
        director()->step(0);
        // A steady field: no waves, columns or generals join the 60 placed here.
        director()->getScheduler()->unscheduleAll(FightManager::getInstance());
        BossAvatarFacade::getInstance()->showBossAvatar(FightManager::getInstance()->getCurrentBossId(),
                                                        Boss_escaped);
        NPCManager* npcs = NPCManager::getInstance();
        for (const NPCPtr& npc : npcs->getAllNpc()) npc->removeFromParent();
        npcs->removeAllNpc();
        static const int kinds[] = {10001, 10002, 10003, 10010, 10016, 10005};
        for (int n = 0; n < kField; ++n) {
            const auto direction = n % 2 ? RoleDirection::left : RoleDirection::right;
            npcs->createTroopsNPC(kinds[n % 6], n % 5, direction, 0, TroopsType::patrol);
            NPC* npc = npcs->getAllNpc().back().get();
            npc->stopMove();
            npc->setPositionX(static_cast<float>((n * 97) % 1000 - 500));
            npc->playWalkAnimate(false);
            npc->stopMove();
        }
        ok_ = true;
    }

    engine::OffscreenRenderer renderer_;
    std::shared_ptr<engine::NullAudio> audio_;
    bool ok_ = false;
    int frames_ = 0;
};

template <typename Fn>
void timed(benchmark::State& state, const char* name, Fn fn) {
    const auto start = Clock::now();
    for (auto _ : state) fn();
    seconds[name] =
        std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
}

// The full frame: soldiers' animations and the depth sort, the coins' flights, timers, then drawing.
void BM_FightFrame(benchmark::State& state) {
    Arena& arena = Arena::get();
    if (!arena.ok()) {
        state.SkipWithError("the baked assets or the offscreen backend are missing");
        return;
    }
    for (int i = 0; i < 120; ++i) arena.frame();  // coins reach their steady stream
    timed(state, "fight frame", [&] { arena.frame(); });
    const engine::RenderQueue& queue = director()->lastQueue();
    quadsPerFrame = static_cast<int>(queue.quads.size());
    batchesPerFrame = arena.renderer().lastBatchCount();
    lastFrame = queue;
    coinsInFlight = 0;
    if (auto* layer = MoneyLayerManager::getInstance()->getLayer()) {
        for (const auto& child : layer->getChildren())
            coinsInFlight += static_cast<int>(child->getChildrenCount());
    }
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the fight frame's quads replayed from a recorded queue, with their own textures.
void BM_ReplayedQuads(benchmark::State& state) {
    Arena& arena = Arena::get();
    if (!arena.ok()) {
        state.SkipWithError("the baked assets or the offscreen backend are missing");
        return;
    }
    arena.frame();
    const engine::RenderQueue recorded = director()->lastQueue();
    timed(state, "replayed quads", [&] { arena.renderer().render(recorded); });
}
BENCHMARK(BM_ReplayedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: as many plain quads with the same corners, untextured.
void BM_PlainQuads(benchmark::State& state) {
    Arena& arena = Arena::get();
    if (!arena.ok()) {
        state.SkipWithError("the baked assets or the offscreen backend are missing");
        return;
    }
    arena.frame();
    engine::RenderQueue plain = director()->lastQueue();
    for (engine::Quad& q : plain.quads) {
        q.texture = nullptr;
        q.blend = engine::BlendFunc::alpha();
    }
    timed(state, "plain quads", [&] { arena.renderer().render(plain); });
}
BENCHMARK(BM_PlainQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (seconds.count("fight frame") && seconds.count("replayed quads") && seconds.count("plain quads")) {
        const double frame = seconds["fight frame"];
        std::printf("ratio replayed quads/fight frame: %.3f (fight %.2f ms/frame, replayed %.2f ms/frame)\n",
                    seconds["replayed quads"] / frame, frame * 1e3, seconds["replayed quads"] * 1e3);
        std::printf("ratio plain quads/fight frame: %.3f (plain %.2f ms/frame)\n",
                    seconds["plain quads"] / frame, seconds["plain quads"] * 1e3);
        // Last, as the geometry backend takes the textures' device copies over from the fight's.
        engine::OffscreenRenderer geometry(kWidth, kHeight, engine::SdlRenderer::Path::Geometry);
        geometry.render(lastFrame);
        std::printf(
            "full field: %d soldiers, %d coins and labels in flight, %d quads, %d draw batches per frame "
            "(goal: under 40 batches; %d draw calls on the geometry path)\n",
            kField, coinsInFlight, quadsPerFrame, batchesPerFrame, geometry.lastDrawCallCount());
    }
    lastFrame.clear();
    director()->reset();
    director()->setRenderer(nullptr);
    benchmark::Shutdown();
    return 0;
}
