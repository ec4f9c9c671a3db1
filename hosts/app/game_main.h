// The game's one entry for every host: the desktop program's main calls it, and the Android library exports
// it as SDL_main, which SDL's activity starts on its own thread once the surface exists. A host that runs the
// frame loop itself (the browser, whose frames come from its animation frames) uses the session around it.
#pragma once

#include <optional>
#include <string>

#include "data_dir_lock.h"
#include "options.h"

// What the game's entry does before and after its loop.
class GameSession {
  public:
    // Parses the options, sets up the log, files and settings; returns the exit code when the run is already
    // over (help, version, the statistics, a bad option, a data directory in use), nothing when the loop is
    // to run.
    std::optional<int> start(int argc, char** argv);
    // The options start() parsed; only once it returned nothing.
    const Options& options() const { return *options_; }
    // After the loop: closes the record and removes the autoplay's data; returns the loop's exit code.
    int finish(int code);

  private:
    std::optional<Options> options_;
    std::string autoplayData_;  // the autoplay's temporary data directory, removed at the end
    DataDirLock lock_;
};

// Parses the options, sets up the log, files and settings, runs the windowed or the headless loop until the
// game ends, closes the record and returns the exit code.
int gameMain(int argc, char** argv);
