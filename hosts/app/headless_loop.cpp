// The headless frame loop; screenshots are drawn by the offscreen backend at the frame size.
#include "headless_loop.h"

#include <memory>

#include "engine/backends/sdl/offscreen_renderer.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/render/null_renderer.h"
#include "game/app/app_delegate.h"
#include "run_plan.h"

int HeadlessLoop::run() {
    // The clock moves a little with every read, as a real one does while a frame's code runs: the game's
    // random draws reseed from its microseconds, and draws made at one instant would all come out alike.
    auto clock = std::make_shared<engine::ManualClock>(engine::SystemClock().now());
    clock->setReadStep(kClockReadStepMicroseconds);
    engine::Clock::install(clock);
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(
        engine::Size(static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight)));
    engine::NullRenderer counter;
    // An autoplay that nobody looks at skips drawing, which takes more than half of its frame time.
    if (options_.autoplay < 0 || !options_.screenshot.empty()) director->setRenderer(&counter);

    RunPlan plan(options_);
    auto writeScreenshot = [director](const std::string& path) {
        engine::Size frame = director->getFrameSize();
        engine::OffscreenRenderer offscreen(static_cast<int>(frame.width), static_cast<int>(frame.height));
        if (!offscreen.ok()) return false;
        offscreen.render(director->lastQueue());
        return offscreen.savePng(path);
    };

    AppDelegate app;
    plan.start(app);
    const float dt = 1.0f / 60.0f;
    uint64_t steps = 0;
    double gameTime = 0;
    if (plan.shouldStop(0)) {
        // A zero-second run still opens its first screen and draws it once.
        director->step(0);
        plan.afterFrame(0, writeScreenshot);
    }
    while (!plan.shouldStop(gameTime)) {
        director->step(dt);
        gameTime = static_cast<double>(++steps) / 60.0;
        plan.afterFrame(gameTime, writeScreenshot);
    }
    int code = plan.finish(writeScreenshot);
    director->setRenderer(nullptr);
    return code;
}
