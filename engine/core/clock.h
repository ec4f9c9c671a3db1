// Wall-clock time for the whole program. The system clock is the default; tests and accelerated headless runs
// install a manual clock that the director advances with every step.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

struct TimeVal {
    int64_t seconds = 0;       // since the epoch
    int64_t microseconds = 0;  // 0 … 999,999
    int64_t milliseconds() const { return seconds * 1000 + microseconds / 1000; }
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual TimeVal now() const = 0;
    // Moves a manual clock forward; the system clock ignores it.
    virtual void advance(double seconds) { (void)seconds; }

    // The clock everything reads.
    static Clock& current();
    // Installs a clock (null restores the system clock).
    static void install(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock {
  public:
    TimeVal now() const override;
};

// A clock that only moves when told to.
class ManualClock : public Clock {
  public:
    explicit ManualClock(TimeVal start = {1767225600, 0});  // 2026-01-01 00:00:00 UTC
    TimeVal now() const override;
    void advance(double seconds) override;
    void set(TimeVal t);
    void setMilliseconds(int64_t ms) { set({ms / 1000, (ms % 1000) * 1000}); }

    // Makes every read report a time this many microseconds later than the read before, as a real clock moves
    // while a step's code runs, so that draws seeded from the clock within one step differ. The drift never
    // reaches the next step and restarts at every advance; 0 (the default) keeps the clock still.
    void setReadStep(int64_t microseconds) { readStep_ = microseconds; }

  private:
    TimeVal now_;
    int64_t readStep_ = 0;
    int64_t stepLength_ = 0;  // microseconds of the last advance: the drift stays below it
    mutable std::atomic<int64_t> drift_{0};
};

}  // namespace engine
