// SIGTERM, SIGINT and SIGHUP (the terminal closed) while the game runs: the run ends at its next frame as if
// its window had been closed, so an autoplay still prints and reports its figures and the record is closed.
// A second one ends the process at once, as it would without the game.
#pragma once

class StopSignals {
  public:
    // Catches the three signals for the scope of one run; the previous handlers come back when it ends.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the run to end, or 0.
    static int received();
};
