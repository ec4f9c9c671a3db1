// The system clock and the manual clock, and the slot holding the one in use.
#include "engine/core/clock.h"

#include <sys/time.h>

#include <cmath>

namespace engine {
namespace {
std::shared_ptr<Clock>& slot() {
    static std::shared_ptr<Clock> c = std::make_shared<SystemClock>();
    return c;
}
}  // namespace

Clock& Clock::current() { return *slot(); }

void Clock::install(std::shared_ptr<Clock> clock) {
    slot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

TimeVal SystemClock::now() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

ManualClock::ManualClock(TimeVal start) : now_(start) {}

void ManualClock::advance(double seconds) {
    if (seconds <= 0) return;
    int64_t us = now_.microseconds + static_cast<int64_t>(std::llround(seconds * 1e6));
    now_.seconds += us / 1000000;
    now_.microseconds = us % 1000000;
}

}  // namespace engine
