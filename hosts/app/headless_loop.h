// The headless run: no window and no audio; the null renderer counts what would be drawn, a manual clock
// moves by exactly 1/60 s a step (and by a few microseconds with every read inside one), and frames follow
// each other as fast as the machine allows.
#pragma once

#include <cstdint>

#include "options.h"

// How far the headless clock moves with each read inside a step: about what the code between two reads takes
// on a real device.
inline constexpr int64_t kClockReadStepMicroseconds = 3;

class HeadlessLoop {
  public:
    explicit HeadlessLoop(const Options& options) : options_(options) {}
    // Runs until the time limit or Director::end(); returns the exit code.
    int run();

  private:
    const Options& options_;
};
