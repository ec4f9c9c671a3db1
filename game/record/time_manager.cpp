// The clock and calendar questions.
#include "game/record/time_manager.h"

#include "engine/core/clock.h"

int32_t TimeManager::getSystemTime() {
    return static_cast<int32_t>(engine::Clock::current().now().seconds);
}

int64_t TimeManager::getSystemTimeM() {
    engine::TimeVal t = engine::Clock::current().now();
    return t.seconds * 1000 + t.microseconds / 1000;
}

std::tm TimeManager::getTimeStruct(int64_t seconds) {
    if (seconds <= 0) seconds = engine::Clock::current().now().seconds;
    time_t s = static_cast<time_t>(seconds);
    std::tm out{};
    localtime_r(&s, &out);
    return out;
}

std::tm TimeManager::fields(int64_t ms) {
    return getTimeStruct(ms / 1000);
}

int TimeManager::getYear(int64_t t) {
    return fields(t).tm_year;
}
int TimeManager::getMonth(int64_t t) {
    return fields(t).tm_mon;
}
int TimeManager::getDay(int64_t t) {
    return fields(t).tm_mday;
}
int TimeManager::getWeekDay(int64_t t) {
    return fields(t).tm_wday;
}
int TimeManager::getHour(int64_t t) {
    return fields(t).tm_hour;
}

bool TimeManager::isSameDay(int64_t a, int64_t b) {
    std::tm x = fields(a), y = fields(b);
    return x.tm_year == y.tm_year && x.tm_mon == y.tm_mon && x.tm_mday == y.tm_mday;
}

bool TimeManager::isLaterDay(int64_t a, int64_t b) {
    if (a >= b) return false;
    return !isSameDay(a, b);
}

namespace {
int dateKey(const std::tm& t) {
    return (t.tm_year * 12 + t.tm_mon) * 32 + t.tm_mday;
}
}  // namespace

bool TimeManager::includeSomeWeekDay(int64_t a, int64_t b, int weekday) {
    // Any seven days hold every weekday; a weekday outside 0 … 6 would otherwise walk to b's day.
    if (a >= b || weekday < 0 || weekday > 6) return false;
    // Steps by calendar day (noon of each local date) rather than by 24 hours, so a day shortened by a
    // daylight-saving change is not stepped over.
    std::tm first = fields(a);
    int last = dateKey(fields(b));
    for (int n = 1;; ++n) {
        std::tm d = first;
        d.tm_mday += n;
        d.tm_hour = 12;
        d.tm_min = d.tm_sec = 0;
        d.tm_isdst = -1;
        if (mktime(&d) == static_cast<time_t>(-1)) return false;
        if (dateKey(d) >= last) return false;
        if (d.tm_wday == weekday) return true;
    }
}

int TimeManager::getTimeType() {
    int hour = getHour(getSystemTimeM());
    if (hour == 6 || hour == 7) return TimeType_morning;
    if (hour == 18) return TimeType_evening;
    if (hour >= 8 && hour <= 17) return TimeType_day;
    return TimeType_night;
}
