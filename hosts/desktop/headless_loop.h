// The headless run: no window and no audio; the null renderer counts what would be drawn, a manual clock
// moves by exactly 1/60 s a step, and frames follow each other as fast as the machine allows.
#pragma once

#include "options.h"

class HeadlessLoop {
public:
    explicit HeadlessLoop(const Options& options) : options_(options) {}
    // Runs until the time limit or Director::end(); returns the exit code.
    int run();

private:
    const Options& options_;
};
