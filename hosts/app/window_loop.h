// The windowed run: an SDL window (HiDPI aware, F11 toggles full screen) with the accelerated renderer where
// there is one, SDL2_mixer audio, a fixed 60 Hz logic step and one vsync'd drawing per frame; on a phone the
// window is the activity's surface. Losing focus, being minimised or hidden, or the application's being
// paused calls the background hook, coming back the foreground hook; in the background the loop neither steps
// nor draws (a window that only lost the focus shows the pause sign over its last picture), and the time away
// is not caught up.
#pragma once

#include "options.h"

class WindowLoop {
  public:
    explicit WindowLoop(const Options& options) : options_(options) {}
    // Runs until the window is closed, the time limit passes or Director::end(); returns the exit code.
    int run();

  private:
    const Options& options_;
};
