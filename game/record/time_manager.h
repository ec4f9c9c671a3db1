// The game's wall clock and its calendar questions. Every read goes through
// engine::Clock::current(); calendar fields are those of the local time zone (localtime_r). Stateless
// singleton.
#pragma once

#include <cstdint>
#include <ctime>

#include "game/data/singleton.h"

// The part of the day: 0 morning (6–7 h), 1 evening (18 h), 2 night (19–5 h), 3 day (8–17 h).
enum TimeType { TimeType_morning = 0, TimeType_evening = 1, TimeType_night = 2, TimeType_day = 3 };

class TimeManager : public Singleton<TimeManager> {
  public:
    bool init() { return true; }

    int32_t getSystemTime();   // whole seconds since the epoch
    int64_t getSystemTimeM();  // milliseconds since the epoch

    // Calendar fields of a millisecond time; a time whose whole seconds are 0 or less means now.
    int getYear(int64_t t);     // years since 1900
    int getMonth(int64_t t);    // 0 … 11
    int getDay(int64_t t);      // 1 … 31
    int getWeekDay(int64_t t);  // 0 Sunday … 6 Saturday
    int getHour(int64_t t);     // 0 … 23
    // The local calendar breakdown of t seconds; 0 or less means now.
    std::tm getTimeStruct(int64_t seconds);

    bool isSameDay(int64_t a, int64_t b);
    // True when a is earlier than b and b falls on a later calendar day.
    bool isLaterDay(int64_t a, int64_t b);
    // Whether a day with the given weekday lies strictly between a's day and b's day.
    bool includeSomeWeekDay(int64_t a, int64_t b, int weekday);
    int getTimeType();

  private:
    friend class Singleton<TimeManager>;
    TimeManager() = default;
    std::tm fields(int64_t ms);
};
