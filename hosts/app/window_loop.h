// The windowed run: an SDL window (HiDPI aware, F11 toggles full screen) with the accelerated renderer where
// there is one, SDL2_mixer audio, a fixed 60 Hz logic step and one vsync'd drawing per frame; on a phone the
// window is the activity's surface. Losing focus, being minimised or hidden, or the application's being
// paused calls the background hook, coming back the foreground hook; in the background the loop neither steps
// nor draws (a window that only lost the focus shows the pause sign over its last picture), and the time away
// is not caught up. The loop is one turn at a time (events, steps, drawing), so
// that a host whose frames come from elsewhere (the browser's animation frames) runs the same turns.
#pragma once

#include <memory>

#include "options.h"

class WindowLoop {
  public:
    explicit WindowLoop(const Options& options);
    ~WindowLoop();
    // Runs until the window is closed, the time limit passes or Director::end(); returns the exit code.
    int run();

    // Opens the window and the renderer and starts the game; false (with the exit code set) when it could
    // not.
    bool open();
    // One turn of the loop: the pending events, the steps owed, and the drawing when a step ran. mayWait lets
    // it sleep (in the background until an event comes, else until the next step is due); a host that is
    // called once per display frame passes false. False once the run is over.
    bool turn(bool mayWait);
    // Ends the run and closes the window; returns the exit code.
    int close();
    // The game time reached: the steps run so far times the step.
    double gameTime() const;

  private:
    struct Running;

    // Hands the pending events to the input and the host; false when there was none and may not wait.
    void pump(bool mayWait);
    // Runs the steps owed since the last turn; returns how many ran.
    int step();
    // Draws and presents the frame, then lets the run plan look at it.
    void draw();

    const Options& options_;
    int code_ = 0;
    std::unique_ptr<Running> running_;
};
