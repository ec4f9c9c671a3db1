// What the options ask of one run, shared by the window and the headless loop: how it starts (the game's
// launch hook or the gallery), when it stops, which frame becomes the screenshot, and what is printed at the
// end.
#pragma once

#include <functional>
#include <string>

#include "options.h"

class AppDelegate;

class RunPlan {
public:
    // Writes the frame just drawn as a PNG at the path; false when it could not.
    using ScreenshotWriter = std::function<bool(const std::string& path)>;

    explicit RunPlan(const Options& options) : options_(options) {}

    // Opens the first scene: the gallery when asked, else the game's launch hook.
    void start(AppDelegate& app) const;
    // True once the run is over at this game time: the time limit is reached or Director::end() was called.
    bool shouldStop(double gameTime) const;
    // Takes the screenshot when the frame just drawn, showing this game time, is the one asked for.
    void afterFrame(double gameTime, const ScreenshotWriter& write);
    // Ends the run: a screenshot still owed is taken of the last frame, the node tree is printed when asked,
    // and the scene is dropped. Returns the exit code (1 when the screenshot failed).
    int finish(const ScreenshotWriter& write);

private:
    void takeScreenshot(const ScreenshotWriter& write);

    const Options& options_;
    bool screenshotDone_ = false;
    bool screenshotFailed_ = false;
};
