// The fight logic under a full field of 60 soldiers, each against a baseline measured in the same run: one
// strike resolved (against the bare rectangle scan it needs), one soldier-manager field check (against the
// bare edge-and-reach scan), one whole fight frame (against an engine frame of an empty scene, and against
// the 16.7 ms of a 60 Hz frame: goal under 2 %), and a headless fight of 10 game minutes reported as game
// seconds per wall second. Uses the battle test fixtures (tables and small sprite sheets).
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
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/notification_center.h"
#include "engine/core/scene.h"
#include "engine/resources/file_system.h"
#include "engine/services/audio.h"
#include "game/data/game_utils.h"
#include "game/data/joy_stick_command.h"
#include "game/data/notification_names.h"
#include "game/fight/fight_scene_facade.h"
#include "game/record/user_data.h"
#include "game/rules/base_role.h"
#include "game/rules/fight_manager.h"
#include "game/rules/npc.h"
#include "game/rules/npc_manager.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kField = 60;
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameBudget = 1.0 / 60.0;

std::map<std::string, double> seconds;  // per operation, by benchmark name

engine::Director* director() {
    return engine::Director::getInstance();
}

// One headless fight on the fixture battlefield: a running scene with the fight layer, the warrior at the
// centre and a field topped up to 60 soldiers spread over the lanes.
class Arena {
  public:
    static Arena& get() {
        static Arena arena;
        return arena;
    }

    // Refills the field to 60 soldiers walking from both edges (ordinary soldiers that never attack).
    void fill() {
        static const int kinds[] = {10001, 10002, 10003, 10007, 10008, 10009};
        NPCManager* npcs = NPCManager::getInstance();
        while (static_cast<int>(npcs->getAllNpc().size()) < kField) {
            const int n = next_++;
            const auto direction = n % 2 ? RoleDirection::left : RoleDirection::right;
            npcs->createTroopsNPC(kinds[n % 6], n % 25, direction, 0, TroopsType::ordinary);
            NPC* npc = npcs->getAllNpc().back().get();
            // Spread along the field rather than stacked at the entry.
            npc->stopMove();
            npc->setPositionX(static_cast<float>((n * 97) % 1200 - 600));
            npc->playWalkAnimate(false);
        }
    }
    // A frame of play: the stick held on attack (as the joystick layer posts it), then the engine frame.
    void frame() {
        engine::NotificationCenter::getInstance()->post(notification::kJoyStickStatus,
                                                        joyStickStateName(JoyStickCommand::attack));
        director()->step(kFrame);
    }
    BaseRole* role() const { return role_.get(); }

  private:
    Arena() {
        engine::Log::setSink([](const std::string&) {});
        const std::string source = fs::path(__FILE__).parent_path().parent_path().string();
        char pattern[] = "/tmp/tessarind-battle-bench-XXXXXX";
        const char* temp = mkdtemp(pattern);
        engine::FileSystem::getInstance()->setResourceRoot(source + "/tests/fixtures/battle/");
        engine::FileSystem::getInstance()->setWritablePath(temp ? std::string(temp) + "/" : "/tmp/");
        engine::Clock::install(std::make_shared<engine::ManualClock>());
        audio_ = std::make_shared<engine::NullAudio>();
        engine::Audio::install(audio_);
        director()->setDesignResolutionSize({1136, 640});

        scene_ = engine::Scene::create();
        auto layer = engine::Layer::create();
        layer->setPosition(568, 320);
        auto map = engine::Node::create();
        layer->addChild(map);
        scene_->addChild(layer);
        director()->runWithScene(scene_);
        director()->step(0);
        FightSceneFacade::getInstance()->setFightScene(layer, map);

        UserData* user = UserData::getInstance();
        user->setCurrentSceneId(40001);
        user->setCurrentRoleId(20001);
        user->setCurrentMoney(1 << 30);
        role_ = BaseRole::create(20001);
        role_->setPosition(0, -130);
        map->addChild(role_);
        FightSceneFacade::getInstance()->setRole(role_);
        FightManager::getInstance()->enterFight();
        fill();
    }

    std::shared_ptr<engine::NullAudio> audio_;
    std::shared_ptr<engine::Scene> scene_;
    std::shared_ptr<BaseRole> role_;
    int next_ = 0;
};

// Times fn on every iteration of a benchmark and keeps the mean seconds under its name; between (untimed)
// runs after each iteration, to let game time pass as it would between two calls in play.
template <typename Fn, typename Between>
void timed(benchmark::State& state, const char* name, Fn fn, Between between) {
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        fn();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        total += took;
        state.SetIterationTime(took);
        between();
    }
    seconds[name] = total / static_cast<double>(state.iterations());
}
template <typename Fn>
void timed(benchmark::State& state, const char* name, Fn fn) {
    timed(state, name, fn, [] {});
}

// Baseline of a frame: the engine stepping an empty scene. Runs first, before the arena replaces the scene.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Clock::install(std::make_shared<engine::ManualClock>());
    director()->runWithScene(engine::Scene::create());
    director()->step(0);
    timed(state, "empty frame", [] { director()->step(kFrame); });
}
BENCHMARK(BM_EmptyFrame);

// Baseline of a strike: the rectangle test over the field, which any resolution must do.
void BM_StrikeScan(benchmark::State& state) {
    Arena& arena = Arena::get();
    arena.fill();
    timed(state, "strike scan", [&] {
        const engine::Rect strike = arena.role()->getAttackRect();
        int hits = 0;
        const auto& all = NPCManager::getInstance()->getAllNpc();
        for (size_t i = all.size(); i-- > 0;) hits += FightManager::attackabel(all[i]->getHurtRect(), strike);
        benchmark::DoNotOptimize(hits);
    });
}
BENCHMARK(BM_StrikeScan);

// One stroke resolved against the field: hit toss, gain score, budget, every victim told to die or flinch,
// the charge and the notifications.
void BM_Strike(benchmark::State& state) {
    Arena& arena = Arena::get();
    arena.fill();
    FightManager* fight = FightManager::getInstance();
    // Strokes come half a second apart in play; the field lives on between them and is refilled.
    timed(
        state, "strike", [&] { fight->roleAttack_new(1); },
        [&] {
            for (int i = 0; i < 30; ++i) director()->step(kFrame);
            arena.fill();
        });
}
BENCHMARK(BM_Strike)->UseManualTime();

// Baseline of the field check: the edge and reach tests over the field, written plainly.
void BM_FieldScan(benchmark::State& state) {
    Arena& arena = Arena::get();
    arena.fill();
    timed(state, "field scan", [&] {
        const engine::Rect body = arena.role()->getHurtRect();
        int flagged = 0;
        const auto& all = NPCManager::getInstance()->getAllNpc();
        for (size_t i = all.size(); i-- > 0;) {
            const NPC* npc = all[i].get();
            const float x = npc->getPositionX();
            const bool left = npc->getCurrentDirection() == RoleDirection::left;
            flagged += (left && x <= -720) || (!left && x >= 720);
            flagged += npc->getNpcAttackType() == 2 && FightManager::attackabel(body, npc->getAttackRect());
        }
        benchmark::DoNotOptimize(flagged);
    });
}
BENCHMARK(BM_FieldScan);

// One periodic check of the soldier manager with 60 soldiers on the field.
void BM_FieldCheck(benchmark::State& state) {
    Arena& arena = Arena::get();
    arena.fill();
    NPCManager* npcs = NPCManager::getInstance();
    timed(
        state, "field check", [&] { npcs->updateNpcInfo(); },
        [&] {
            for (int i = 0; i < 18; ++i) director()->step(kFrame);
            arena.fill();
        });
}
BENCHMARK(BM_FieldCheck)->UseManualTime();

// One frame of the running fight with the field held at 60 soldiers and the warrior striking.
void BM_FightFrame(benchmark::State& state) {
    Arena& arena = Arena::get();
    timed(state, "fight frame", [&] {
        arena.fill();
        arena.frame();
    });
}
BENCHMARK(BM_FightFrame);

// Ten game minutes of the fight at 60 frames a second with the field topped up to 60.
double gameSecondsPerWallSecond() {
    Arena& arena = Arena::get();
    const int frames = 10 * 60 * 60;
    const auto start = Clock::now();
    for (int f = 0; f < frames; ++f) {
        arena.fill();
        arena.frame();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return 600.0 / wall;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto us = [](const char* name) { return seconds[name] * 1e6; };
    if (seconds.count("strike") && seconds.count("strike scan")) {
        std::printf("strike on %d soldiers: %.1f us, ratio %.1f x the bare rectangle scan (%.2f us)\n",
                    kField, us("strike"), seconds["strike"] / seconds["strike scan"], us("strike scan"));
    }
    if (seconds.count("field check") && seconds.count("field scan")) {
        std::printf(
            "field check of %d soldiers: %.1f us, ratio %.1f x the bare edge and reach scan (%.2f us)\n",
            kField, us("field check"), seconds["field check"] / seconds["field scan"], us("field scan"));
    }
    if (seconds.count("fight frame") && seconds.count("empty frame")) {
        const double logic = seconds["fight frame"] - seconds["empty frame"];
        std::printf(
            "fight frame with %d soldiers: %.1f us (empty engine frame %.2f us), ratio %.2f %% of a 60 Hz "
            "frame (goal under 2 %%)\n",
            kField, logic * 1e6, us("empty frame"), 100.0 * logic / kFrameBudget);
    }
    std::printf("10 game minutes with a full field: ratio %.0f game seconds per wall second\n",
                gameSecondsPerWallSecond());
    benchmark::Shutdown();
    return 0;
}
