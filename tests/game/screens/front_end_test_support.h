// The stage for the front-end screen tests (warrior selection, battlefield selection, the login reward): the
// screens test stage on the shipped tables and art, the local calendar fixed to UTC so weekdays and parts of
// the day do not depend on the machine, and the player record created at the clock's start (Thursday
// 2026-01-01 00:00 UTC) unless a test sets the clock first and asks for it later.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/touch_dispatcher.h"
#include "game/record/user_data.h"
#include "screens_test_support.h"

class FrontEndTest : public ScreenTest {
  protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        ScreenTest::SetUp();
    }

    static UserData* user() { return UserData::getInstance(); }

    // Milliseconds of a UTC calendar time (month 1 … 12).
    static int64_t utc(int year, int month, int day, int hour = 10) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        return static_cast<int64_t>(timegm(&t)) * 1000;
    }
    void setNow(int64_t ms) { clock->setMilliseconds(ms); }

    // A drag of touch 0 from one point to another in steps of a frame each, then its release.
    static void swipe(engine::Vec2 from, engine::Vec2 to, int steps = 8) {
        engine::TouchDispatcher* touches = director()->getTouchDispatcher();
        touches->touchBegan(0, from);
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            touches->touchMoved(0, from + (to - from) * f);
            director()->step(kFrame);
        }
        touches->touchEnded(0, to);
    }

    // The running scene's only screen layer of type T, or null.
    template <typename T>
    static T* onStage() {
        auto found = overlays<T>();
        return found.size() == 1 ? found[0] : nullptr;
    }
};
