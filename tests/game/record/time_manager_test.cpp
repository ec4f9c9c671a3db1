// The clock and the calendar questions, with a manual clock in non-UTC time zones (set with TZ).
#include "game/record/time_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/clock.h"

namespace {
class Calendar : public ::testing::Test {
  protected:
    void SetUp() override {
        useZone("CST-8");  // UTC+8 without daylight saving: local midnight is 16:00 UTC
        clock_ = std::make_shared<engine::ManualClock>();
        engine::Clock::install(clock_);
    }
    void TearDown() override {
        engine::Clock::install(nullptr);
        unsetenv("TZ");
        tzset();
    }
    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // Milliseconds of a local date and time in the zone in force.
    static int64_t local(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        t.tm_isdst = -1;
        return static_cast<int64_t>(mktime(&t)) * 1000 + ms;
    }
    void setNow(int64_t ms) { clock_->setMilliseconds(ms); }
    std::shared_ptr<engine::ManualClock> clock_;
    TimeManager* tm_ = TimeManager::getInstance();
};
}  // namespace

// 2026-01-02 is a Friday, 01-03 a Saturday, 01-04 a Sunday, 01-05 a Monday.

TEST_F(Calendar, TheClockReadsTheInstalledClock) {
    clock_->set({1767225600, 123456});
    EXPECT_EQ(tm_->getSystemTime(), 1767225600);
    EXPECT_EQ(tm_->getSystemTimeM(), 1767225600123);
    clock_->advance(0.5);
    EXPECT_EQ(tm_->getSystemTimeM(), 1767225600623);
    EXPECT_EQ(tm_->getSystemTimeM() / 1000, tm_->getSystemTime());
}

TEST_F(Calendar, FieldsAreLocal) {
    int64_t t = local(2026, 1, 3, 0, 30);  // Saturday 00:30 local, Friday 16:30 UTC
    EXPECT_EQ(t, (1767225600LL + 86400 + 16 * 3600 + 30 * 60) * 1000);
    EXPECT_EQ(tm_->getYear(t), 126);
    EXPECT_EQ(tm_->getMonth(t), 0);
    EXPECT_EQ(tm_->getDay(t), 3);
    EXPECT_EQ(tm_->getWeekDay(t), 6);
    EXPECT_EQ(tm_->getHour(t), 0);
    EXPECT_EQ(tm_->getTimeStruct(t / 1000).tm_mday, 3);
}

TEST_F(Calendar, StoredZeroMeansNow) {
    setNow(local(2026, 3, 15, 10, 0));
    for (int64_t t : {int64_t{0}, int64_t{-5000}, int64_t{999}}) {
        EXPECT_EQ(tm_->getDay(t), 15) << t;
        EXPECT_EQ(tm_->getMonth(t), 2) << t;
    }
    EXPECT_FALSE(tm_->isLaterDay(0, tm_->getSystemTimeM()));
    EXPECT_TRUE(tm_->isSameDay(0, tm_->getSystemTimeM()));
}

TEST_F(Calendar, LaterDayCases) {
    setNow(local(2026, 1, 2, 12, 0));
    struct Case {
        const char* what;
        int64_t a, b;
        bool later;
    };
    const int64_t noon = local(2026, 1, 2, 12, 0);
    const Case cases[] = {
        {"the same time", noon, noon, false},
        {"later the same day", local(2026, 1, 2, 0, 0), local(2026, 1, 2, 23, 59, 59, 999), false},
        {"23:59 to 00:01 of the next day", local(2026, 1, 2, 23, 59), local(2026, 1, 3, 0, 1), true},
        {"b earlier than a across days", local(2026, 1, 3, 12, 0), local(2026, 1, 1, 12, 0), false},
        {"a year later", noon, local(2027, 1, 2, 12, 0), true},
        {"a month later, same day number", noon, local(2026, 2, 2, 12, 0), true},
        {"a stored 0 is today", 0, noon, false},
        // 15:00 and 17:00 UTC of the same UTC day lie on two local days.
        {"across local midnight inside one UTC day", local(2026, 1, 2, 23, 0), local(2026, 1, 3, 1, 0), true},
    };
    for (const auto& c : cases) EXPECT_EQ(tm_->isLaterDay(c.a, c.b), c.later) << c.what;
}

TEST_F(Calendar, SameDayAndOneMillisecond) {
    int64_t t = local(2026, 1, 2, 12, 0);
    EXPECT_TRUE(tm_->isSameDay(t, t + 1));
    int64_t lastMs = local(2026, 1, 2, 23, 59, 59, 999);
    EXPECT_FALSE(tm_->isSameDay(lastMs, lastMs + 1));
}

TEST_F(Calendar, AManualClockAcrossLocalMidnight) {
    setNow(local(2026, 1, 2, 23, 59, 30));
    int64_t before = tm_->getSystemTimeM();
    clock_->advance(20);
    EXPECT_FALSE(tm_->isLaterDay(before, tm_->getSystemTimeM()));
    EXPECT_EQ(tm_->getTimeType(), 2);
    clock_->advance(20);  // 00:00:10 on Saturday
    EXPECT_TRUE(tm_->isLaterDay(before, tm_->getSystemTimeM()));
    EXPECT_EQ(tm_->getWeekDay(tm_->getSystemTimeM()), 6);
    EXPECT_EQ(tm_->getDay(tm_->getSystemTimeM()), 3);
}

TEST_F(Calendar, WeekdayBetweenCases) {
    struct Case {
        const char* what;
        int64_t a, b;
        int weekday;
        bool found;
    };
    const Case cases[] = {
        {"Friday noon to Sunday noon holds a Saturday", local(2026, 1, 2, 12, 0), local(2026, 1, 4, 12, 0), 6,
         true},
        {"Friday noon to Saturday noon: Saturday is b's own day", local(2026, 1, 2, 12, 0),
         local(2026, 1, 3, 12, 0), 6, false},
        {"Saturday noon to Monday noon: a's own day does not count", local(2026, 1, 3, 12, 0),
         local(2026, 1, 5, 12, 0), 6, false},
        {"Friday 23:00 to Sunday 01:00", local(2026, 1, 2, 23, 0), local(2026, 1, 4, 1, 0), 6, true},
        {"Saturday to the next Saturday", local(2026, 1, 3, 12, 0), local(2026, 1, 10, 12, 0), 6, false},
        {"Saturday to the Sunday after the next Saturday", local(2026, 1, 3, 12, 0), local(2026, 1, 11, 8, 0),
         6, true},
        {"a Monday to the next Monday holds a Sunday", local(2026, 1, 5, 9, 0), local(2026, 1, 12, 9, 0), 0,
         true},
        {"a week of days lies between over a month end", local(2026, 1, 28, 9, 0), local(2026, 2, 6, 9, 0), 0,
         true},
        {"b before a", local(2026, 1, 4, 12, 0), local(2026, 1, 2, 12, 0), 6, false},
        {"a equals b", local(2026, 1, 2, 12, 0), local(2026, 1, 2, 12, 0), 6, false},
        {"no weekday 7", local(2026, 1, 2, 12, 0), local(2027, 1, 2, 12, 0), 7, false},
    };
    for (const auto& c : cases) EXPECT_EQ(tm_->includeSomeWeekDay(c.a, c.b, c.weekday), c.found) << c.what;
}

TEST_F(Calendar, PartOfTheDay) {
    struct Case {
        int hour, minute, type;
    };
    for (Case c :
         {Case{5, 59, 2}, Case{6, 0, 0}, Case{7, 59, 0}, Case{8, 0, 3}, Case{12, 0, 3}, Case{17, 59, 3},
          Case{18, 0, 1}, Case{18, 30, 1}, Case{19, 0, 2}, Case{0, 0, 2}, Case{23, 59, 2}}) {
        setNow(local(2026, 1, 2, c.hour, c.minute));
        EXPECT_EQ(tm_->getTimeType(), c.type) << c.hour << ":" << c.minute;
    }
}

TEST_F(Calendar, DaylightSavingDaysAreNotSteppedOver) {
    useZone("EST5EDT,M3.2.0,M11.1.0");  // 2026-03-08, a Sunday, has 23 hours
    // Saturday 23:30 plus 24 hours is already Monday 00:30: stepping by calendar days still sees the Sunday.
    EXPECT_TRUE(tm_->includeSomeWeekDay(local(2026, 3, 7, 23, 30), local(2026, 3, 10, 12, 0), 0));
    EXPECT_EQ(tm_->getWeekDay(local(2026, 3, 8, 12, 0)), 0);
    EXPECT_TRUE(tm_->isLaterDay(local(2026, 3, 7, 23, 30), local(2026, 3, 8, 0, 30)));
    // 2026-11-01 has 25 hours: 23:30 and 00:30 of the next day are still two days.
    EXPECT_TRUE(tm_->isLaterDay(local(2026, 10, 31, 23, 30), local(2026, 11, 1, 0, 30)));
    EXPECT_FALSE(tm_->isLaterDay(local(2026, 11, 1, 0, 30), local(2026, 11, 1, 23, 30)));
    EXPECT_TRUE(tm_->includeSomeWeekDay(local(2026, 10, 30, 12, 0), local(2026, 11, 1, 12, 0), 6));
}
