// What the options ask of one run, shared by the window and the headless loop: how it starts (the game's
// launch hook or the gallery), when it stops, which frame becomes the screenshot, and what is printed at the
// end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/autoplay/auto_player.h"
#include "invariant_check.h"
#include "options.h"

class AppDelegate;

class RunPlan {
  public:
    // Writes the frame just drawn as a PNG at the path; false when it could not.
    using ScreenshotWriter = std::function<bool(const std::string& path)>;

    explicit RunPlan(const Options& options) : options_(options) {}

    // Opens the first scene: the gallery when asked, the refusal notice when the game may not start, else the
    // game's launch hook, then the fight when asked
    // directly (a fight that cannot be opened ends the run), with the autoplay bot when asked.
    void start(AppDelegate& app);
    // True once the run is over at this game time: the time limit or the autoplay time is reached,
    // Director::end() was called or a stop signal came.
    bool shouldStop(double gameTime) const;
    // Takes the screenshot when the frame just drawn, showing this game time, is the one asked for, and runs
    // the invariant checks when they are due.
    void afterFrame(double gameTime, const ScreenshotWriter& write);
    // Ends the run: a screenshot still owed is taken of the last frame, the node tree is printed when asked,
    // the autoplay figures are printed (and written to the report), and the scene is dropped. Returns the
    // exit code (1 when the screenshot or the report failed or an invariant broke, 2 when the fight could not
    // be opened).
    int finish(const ScreenshotWriter& write);

  private:
    // Gives the autoplay's record the title level and gold the options ask for.
    void prepareRecord();
    void takeScreenshot(const ScreenshotWriter& write);
    // Prints the bot's figures and writes the report; false when the report could not be written.
    bool reportAutoplay();

    const Options& options_;
    bool screenshotDone_ = false;
    bool screenshotFailed_ = false;
    bool fightFailed_ = false;
    std::unique_ptr<AutoPlayer> bot_;
    std::unique_ptr<InvariantCheck> invariants_;
};
