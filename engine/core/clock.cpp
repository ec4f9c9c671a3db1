// The system clock and the manual clock, and the slot holding the one in use.
#include "engine/core/clock.h"

#include <sys/time.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::shared_ptr<Clock>& slot() {
    static std::shared_ptr<Clock> c = std::make_shared<SystemClock>();
    return c;
}
}  // namespace

Clock& Clock::current() {
    return *slot();
}

void Clock::install(std::shared_ptr<Clock> clock) {
    slot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

TimeVal SystemClock::now() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

ManualClock::ManualClock(TimeVal start) : now_(start) {}

TimeVal ManualClock::now() const {
    if (readStep_ <= 0 || stepLength_ <= 1) return now_;
    int64_t drift = drift_.fetch_add(readStep_, std::memory_order_relaxed);
    drift = std::min(drift, stepLength_ - 1);
    int64_t us = now_.microseconds + drift;
    return {now_.seconds + us / 1000000, us % 1000000};
}

void ManualClock::advance(double seconds) {
    if (seconds <= 0) return;
    stepLength_ = static_cast<int64_t>(std::llround(seconds * 1e6));
    int64_t us = now_.microseconds + stepLength_;
    now_.seconds += us / 1000000;
    now_.microseconds = us % 1000000;
    drift_.store(0, std::memory_order_relaxed);
}

void ManualClock::set(TimeVal t) {
    now_ = t;
    stepLength_ = 0;
    drift_.store(0, std::memory_order_relaxed);
}

}  // namespace engine
