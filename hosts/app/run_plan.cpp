// Start, stop and screenshot rules of a run.
#include "run_plan.h"

#include <cstdio>
#include <fstream>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "gallery.h"
#include "game/app/app_delegate.h"
#include "game/data/title_rule.h"
#include "game/fight/fight_scene_facade.h"
#include "game/record/user_data.h"
#include "game/screens/loading_scene_facade.h"
#include "refusal_notice.h"
#include "stop_signals.h"

namespace {
// Game times are sums of 1/60 s steps; this absorbs their rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void RunPlan::start(AppDelegate& app) {
    if (options_.gallery) {
        openGallery();
        return;
    }
    if (!options_.refusal.empty()) {
        openRefusalNotice(options_.refusal, options_.refusalButton);
        return;
    }
    app.applicationDidFinishLaunching();
    if (options_.fight == 0) return;
    prepareRecord();
    // The fight replaces the first screen before that is ever shown. In a window it opens through the
    // loading screen, as a fight picked on the selection screens does, so its images are decoded ahead of
    // it (the bot plays it from there, on the player's path); headless runs open it at once, on the first
    // frame.
    FightSceneFacade* fight = FightSceneFacade::getInstance();
    const bool throughLoading = !options_.headless;
    const bool opened = throughLoading ? fight->chooseFight(options_.fight, options_.role)
                                       : fight->openFightDirect(options_.fight, options_.role);
    if (opened && throughLoading) LoadingSceneFacade::getInstance()->openLoadingScene();
    if (!opened) {
        std::fprintf(stderr, "tessarind: cannot open the fight on battlefield %d with warrior %d\n",
                     options_.fight, options_.role);
        fightFailed_ = true;
        engine::Director::getInstance()->end();
        return;
    }
    if (options_.autoplay >= 0) {
        bot_ = std::make_unique<AutoPlayer>(options_.bot.value_or(BotModel::expert));
        bot_->start();
        if (options_.checkInvariants) invariants_ = std::make_unique<InvariantCheck>();
    }
}

void RunPlan::prepareRecord() {
    UserData* user = UserData::getInstance();
    if (options_.title > 0) {
        // The lowest integral that holds the title, so that the next level still has to be earned.
        int integral = 0;
        for (int level = 1; level <= options_.title; ++level)
            integral += TitleRule::getInstance()->getTitleIntegralByTitleLevel(level);
        user->setCurrentIntegral(integral);
    }
    if (options_.gold > 0) user->setCurrentMoney(options_.gold);
}

bool RunPlan::shouldStop(double gameTime) const {
    if (engine::Director::getInstance()->isEndRequested() || StopSignals::received() != 0) return true;
    if (options_.autoplay >= 0 && gameTime >= options_.autoplay - kTimeSlack) return true;
    return options_.seconds >= 0 && gameTime >= options_.seconds - kTimeSlack;
}

void RunPlan::afterFrame(double gameTime, const ScreenshotWriter& write) {
    if (invariants_) invariants_->afterFrame(gameTime);
    if (options_.screenshot.empty() || screenshotDone_) return;
    if (gameTime >= options_.screenshotAt - kTimeSlack) takeScreenshot(write);
}

void RunPlan::takeScreenshot(const ScreenshotWriter& write) {
    screenshotDone_ = true;
    screenshotFailed_ = !write(options_.screenshot);
    if (screenshotFailed_)
        std::fprintf(stderr, "tessarind: cannot write the screenshot %s\n", options_.screenshot.c_str());
}

int RunPlan::finish(const ScreenshotWriter& write) {
    if (!options_.screenshot.empty() && !screenshotDone_) {
        ENGINE_LOG("The run ended before %.3f s; the screenshot shows its last frame", options_.screenshotAt);
        takeScreenshot(write);
    }
    const bool reported = !bot_ || reportAutoplay();
    engine::Director* director = engine::Director::getInstance();
    if (options_.dumpTree) {
        std::string tree;
        if (engine::Scene* scene = director->getRunningScene()) scene->dumpTree(tree);
        std::fputs(tree.c_str(), stdout);
        std::fflush(stdout);
    }
    director->reset();
    if (fightFailed_) return 2;
    const bool invariantsHeld = !invariants_ || !invariants_->failed();
    return screenshotFailed_ || !reported || !invariantsHeld ? 1 : 0;
}

bool RunPlan::reportAutoplay() {
    const AutoplayFigures figures = bot_->getFigures();
    bot_->stop();
    std::printf("%s\n", figures.line().c_str());
    std::fflush(stdout);
    if (options_.report.empty()) return true;
    std::ofstream out(options_.report, std::ios::binary | std::ios::trunc);
    out << figures.json();
    out.close();
    if (out) return true;
    std::fprintf(stderr, "tessarind: cannot write the report %s\n", options_.report.c_str());
    return false;
}
