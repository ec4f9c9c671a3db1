// One frame of the engine core under load, against the same work done by a hand-written loop over plain
// structs in the same run: 2,000 nodes each running RepeatForever(Sequence(MoveBy, ScaleTo, FadeTo, MoveBy,
// ScaleTo, FadeTo)) and 500 timers. The two sides run in interleaved rounds (engine then hand loop, then hand
// loop then engine, ...) and the figure is the median of the rounds' ratios, so a change in the machine's
// load hits both sides of a pair alike and neither side always runs on caches the other has just filled. The
// hand loop's arrays start on a cache line, as the engine's per-frame arrays do, so the figure does not move
// with where the heap happened to place them. Prints the ratio engine / hand loop in CPU time per frame
// (goal: within 1.5x).
//
// --rounds=N sets the number of round pairs, --frames=N a fixed number of frames per round (otherwise each
// round runs for at least 10 ms of CPU time). Under callgrind, --rounds=1 --frames=100 gives instructions per
// frame of engineFrame and handFrame directly.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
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
constexpr double kGoal = 1.5;
// A timer's interval: spread so that some fire every frame and some rarely.
float timerInterval(int i) {
    return static_cast<float>(i % 10) * 0.05f;
}

long timerFirings = 0;
void onTimer(float) {
    ++timerFirings;
}

// The engine side: a running scene of kNodes nodes, the first kTimers with a timer.
void buildEngineScene() {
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
}

// Kept out of line, like handFrame, so a profile shows the cost of one frame of each side.
__attribute__((noinline)) void engineFrame() {
    engine::Director::getInstance()->step(kFrame);
}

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

// Places a vector's elements on a cache-line boundary (the elements themselves stay packed).
template <typename T>
struct LineAligned {
    using value_type = T;
    LineAligned() = default;
    template <typename U>
    LineAligned(const LineAligned<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{64})); }
    void deallocate(T* p, size_t) { ::operator delete (p, std::align_val_t{64}); }
    bool operator==(const LineAligned&) const { return true; }
    bool operator!=(const LineAligned&) const { return false; }
};

struct HandWorld {
    std::vector<Entity, LineAligned<Entity>> entities;
    std::vector<PlainTimer, LineAligned<PlainTimer>> timers;
};

HandWorld buildHandWorld() {
    HandWorld w;
    w.entities.resize(kNodes);
    for (size_t i = 0; i < w.entities.size(); ++i) {
        w.entities[i].x = static_cast<float>(i % 100);
        w.entities[i].y = static_cast<float>(i / 100);
        begin(w.entities[i]);
    }
    w.timers.reserve(kTimers);
    for (int i = 0; i < kTimers; ++i) w.timers.push_back({timerInterval(i), 0, onTimer});
    return w;
}

__attribute__((noinline)) void handFrame(HandWorld& w) {
    for (PlainTimer& t : w.timers) {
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
    for (Entity& e : w.entities) {
        e.elapsed += kFrame;
        while (e.elapsed >= kSegment) {
            apply(e, 1);
            e.elapsed -= kSegment;
            e.segment = (e.segment + 1) % kLoopLength;
            begin(e);
        }
        apply(e, e.elapsed / kSegment);
    }
    asm volatile("" : : "r"(w.entities.data()) : "memory");  // the results count
}

double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU seconds per frame over one round: a fixed number of frames, or at least 10 ms of frames.
template <typename Frame>
double timeRound(Frame frame, int fixedFrames) {
    double start = cpuSeconds(), now = start;
    int frames = 0;
    while (fixedFrames > 0 ? frames < fixedFrames : now - start < 0.010) {
        frame();
        ++frames;
        now = cpuSeconds();
    }
    return (now - start) / frames;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int intOption(int argc, char** argv, const char* name, int fallback) {
    size_t len = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, len) == 0 && argv[i][len] == '=')
            return std::max(1, std::atoi(argv[i] + len + 1));
    }
    return fallback;
}

}  // namespace

// Other options (those every benchmark program is given, like --benchmark_min_time) are ignored.
int main(int argc, char** argv) {
    const int rounds = intOption(argc, argv, "--rounds", 61);
    const int fixedFrames = intOption(argc, argv, "--frames", 0);
    buildEngineScene();
    HandWorld hand = buildHandWorld();
    // One of each first, so both sides start warm.
    engineFrame();
    handFrame(hand);
    std::vector<double> engineTimes, handTimes, ratios;
    for (int r = 0; r < rounds; ++r) {
        double e = 0, h = 0;
        if (r % 2 == 0) {
            e = timeRound(engineFrame, fixedFrames);
            h = timeRound([&hand] { handFrame(hand); }, fixedFrames);
        } else {
            h = timeRound([&hand] { handFrame(hand); }, fixedFrames);
            e = timeRound(engineFrame, fixedFrames);
        }
        engineTimes.push_back(e);
        handTimes.push_back(h);
        ratios.push_back(e / h);
    }
    engine::Director::getInstance()->reset();
    engine::Clock::install(nullptr);
    std::sort(ratios.begin(), ratios.end());
    double ratio = median(ratios);
    std::printf(
        "engine step %.1f us/frame, hand loop %.1f us/frame (medians of %d interleaved rounds; round ratios "
        "%.2f to %.2f)\n",
        median(engineTimes) * 1e6, median(handTimes) * 1e6, rounds, ratios.front(), ratios.back());
    std::printf(
        "engine_core ratio (Director::step / hand loop, CPU time, %d nodes, %d timers): %.2fx (goal: within "
        "%.1fx) %s\n",
        kNodes, kTimers, ratio, kGoal, ratio <= kGoal ? "ok" : "OVER");
    return timerFirings > 0 ? 0 : 1;
}
