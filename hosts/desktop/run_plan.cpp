// Start, stop and screenshot rules of a run.
#include "run_plan.h"

#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/app/app_delegate.h"
#include "gallery.h"

namespace {
// Game times are sums of 1/60 s steps; this absorbs their rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void RunPlan::start(AppDelegate& app) const {
    if (options_.gallery) {
        openGallery();
    } else {
        app.applicationDidFinishLaunching();
    }
}

bool RunPlan::shouldStop(double gameTime) const {
    if (engine::Director::getInstance()->isEndRequested()) return true;
    return options_.seconds >= 0 && gameTime >= options_.seconds - kTimeSlack;
}

void RunPlan::afterFrame(double gameTime, const ScreenshotWriter& write) {
    if (options_.screenshot.empty() || screenshotDone_) return;
    if (gameTime >= options_.screenshotAt - kTimeSlack) takeScreenshot(write);
}

void RunPlan::takeScreenshot(const ScreenshotWriter& write) {
    screenshotDone_ = true;
    screenshotFailed_ = !write(options_.screenshot);
    if (screenshotFailed_) std::fprintf(stderr, "tessarind: cannot write the screenshot %s\n", options_.screenshot.c_str());
}

int RunPlan::finish(const ScreenshotWriter& write) {
    if (!options_.screenshot.empty() && !screenshotDone_) {
        ENGINE_LOG("The run ended before %.3f s; the screenshot shows its last frame", options_.screenshotAt);
        takeScreenshot(write);
    }
    engine::Director* director = engine::Director::getInstance();
    if (options_.dumpTree) {
        std::string tree;
        if (engine::Scene* scene = director->getRunningScene()) scene->dumpTree(tree);
        std::fputs(tree.c_str(), stdout);
        std::fflush(stdout);
    }
    director->reset();
    return screenshotFailed_ ? 1 : 0;
}
