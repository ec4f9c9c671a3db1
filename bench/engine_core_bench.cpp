// One frame of the engine core under load, against the same work done by a hand-written loop over plain
// structs in the same run: 2,000 nodes each running RepeatForever(Sequence(MoveBy, ScaleTo, FadeTo, MoveBy,
// ScaleTo, FadeTo)) and 500 timers. Prints the time ratio engine / hand loop (goal: within 4x).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/action_composite.h"
#include "engine/core/action_interval.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace {

constexpr int kNodes = 2000;
constexpr int kTimers = 500;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSegment = 0.25f;  // each tween of the loop
// A timer's interval: spread so that some fire every frame and some rarely.
float timerInterval(int i) {
    return static_cast<float>(i % 10) * 0.05f;
}

long timerFirings = 0;
void onTimer(float) {
    ++timerFirings;
}

void BM_EngineStep(benchmark::State& state) {
    using namespace engine;
    Clock::install(std::make_shared<ManualClock>());
    Director* director = Director::getInstance();
    director->reset();
    auto scene = Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        auto n = Node::create();
        n->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
        n->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(kSegment, {10, 0}), ScaleTo::create(kSegment, 1.5f),
                              FadeTo::create(kSegment, 100), MoveBy::create(kSegment, {-10, 0}),
                              ScaleTo::create(kSegment, 1.0f), FadeTo::create(kSegment, 255)})));
        if (i < kTimers) n->schedule("t", timerInterval(i), onTimer);
        scene->addChild(n);
    }
    director->runWithScene(scene);
    director->step(0);
    for (auto _ : state) director->step(kFrame);
    benchmark::DoNotOptimize(timerFirings);
    director->reset();
    Clock::install(nullptr);
}
BENCHMARK(BM_EngineStep);

// The same work without the engine: each entity walks its own list of tweens.
struct Tween {
    enum Kind { MoveBy, ScaleTo, FadeTo } kind;
    float x, y;  // the move, or the target scale in x
};

struct Entity {
    float x, y, scale = 1;
    uint8_t opacity = 255;
    int segment = 0;
    float elapsed = 0;
    float fromX = 0, fromY = 0, fromScale = 1;
    uint8_t fromOpacity = 255;
};

struct PlainTimer {
    float interval, elapsed = 0;
    void (*fn)(float);
};

const Tween kLoop[] = {{Tween::MoveBy, 10, 0},  {Tween::ScaleTo, 1.5f, 0}, {Tween::FadeTo, 100, 0},
                       {Tween::MoveBy, -10, 0}, {Tween::ScaleTo, 1.0f, 0}, {Tween::FadeTo, 255, 0}};
constexpr int kLoopLength = 6;

void begin(Entity& e) {
    e.fromX = e.x;
    e.fromY = e.y;
    e.fromScale = e.scale;
    e.fromOpacity = e.opacity;
}

void apply(Entity& e, float t) {
    const Tween& tw = kLoop[e.segment];
    switch (tw.kind) {
        case Tween::MoveBy:
            e.x = e.fromX + tw.x * t;
            e.y = e.fromY + tw.y * t;
            break;
        case Tween::ScaleTo:
            e.scale = e.fromScale + (tw.x - e.fromScale) * t;
            break;
        case Tween::FadeTo:
            e.opacity = static_cast<uint8_t>(e.fromOpacity + (tw.x - e.fromOpacity) * t + 0.5f);
            break;
    }
}

void BM_HandLoop(benchmark::State& state) {
    std::vector<Entity> entities(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        entities[i].x = static_cast<float>(i % 100);
        entities[i].y = static_cast<float>(i / 100);
        begin(entities[i]);
    }
    std::vector<PlainTimer> timers;
    for (int i = 0; i < kTimers; ++i) timers.push_back({timerInterval(i), 0, onTimer});
    for (auto _ : state) {
        for (PlainTimer& t : timers) {
            t.elapsed += kFrame;
            if (t.interval <= 0) {
                t.fn(t.elapsed);
                t.elapsed = 0;
            }
            while (t.interval > 0 && t.elapsed >= t.interval) {
                t.elapsed -= t.interval;
                t.fn(t.interval);
            }
        }
        for (Entity& e : entities) {
            e.elapsed += kFrame;
            while (e.elapsed >= kSegment) {
                apply(e, 1);
                e.elapsed -= kSegment;
                e.segment = (e.segment + 1) % kLoopLength;
                begin(e);
            }
            apply(e, e.elapsed / kSegment);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(entities.data());
    benchmark::DoNotOptimize(timerFirings);
}
BENCHMARK(BM_HandLoop);

// Remembers each benchmark's time per iteration so the ratio can be printed after the run: the median of the
// repetitions when repeated, else the single run. Both sides run on one thread, so CPU time is compared: it
// leaves out the time the process waits while the machine is busy with other work.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colour only on a terminal, so piped output can be filtered by line.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0) continue;
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                times[name] = r.GetAdjustedCPUTime();
                shown.push_back(r);
            } else if (r.run_type == Run::RT_Iteration && !times.count(name)) {
                times[name] = r.GetAdjustedCPUTime();
                shown.push_back(r);
            }
        }
        ConsoleReporter::ReportRuns(shown);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // Repeated five times unless told otherwise, showing the summaries only.
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    std::string repetitions = "--benchmark_repetitions=5",
                aggregatesOnly = "--benchmark_display_aggregates_only=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions.data());
        args.push_back(aggregatesOnly.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto engine = reporter.times.find("BM_EngineStep");
    auto hand = reporter.times.find("BM_HandLoop");
    if (engine != reporter.times.end() && hand != reporter.times.end() && hand->second > 0) {
        double ratio = engine->second / hand->second;
        std::printf(
            "engine_core ratio (Director::step / hand loop, CPU time, %d nodes, %d timers): %.2fx (goal: "
            "within 4x) %s\n",
            kNodes, kTimers, ratio, ratio <= 4.0 ? "ok" : "OVER");
    }
    benchmark::Shutdown();
    return 0;
}
