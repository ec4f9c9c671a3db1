// The weekly login reward, visit by visit on the manual clock: which reward day each receipt pays over one
// and two weeks (missed days, a missed Saturday, Saturday's receipt ending the week), no panel on the day the
// record is made or a second time on one day, the tiles of the week, the panel's modality, and the time stamp
// and gold notice of a receipt.
#include <gtest/gtest.h>

#include <algorithm>

#include "front_end_test_support.h"
#include "game/data/system_config_rule.h"
#include "game/screens/chapter.h"
#include "game/screens/chapter_facade.h"
#include "game/screens/login_reward.h"
#include "game/screens/login_reward_facade.h"

namespace {
// Thursday 2026-01-01 is the day the record is made; these are the days after it.
struct Day {
    int month, day, hour;
};
constexpr Day kFri2{1, 2, 10}, kSun4{1, 4, 10}, kMon5{1, 5, 10}, kTue6{1, 6, 10}, kWed7{1, 7, 10},
    kThu8{1, 8, 10}, kFri9{1, 9, 10}, kSat10{1, 10, 10}, kSun11{1, 11, 10};
}  // namespace

class LoginRewardTest : public FrontEndTest {
  protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        user()->addLoginCount(1);  // past the first visit: no tutorial question
    }
    static LoginReward* panel() {
        auto found = overlays<LoginReward>();
        return found.size() == 1 ? found[0] : nullptr;
    }
    // Visits battlefield selection on a day and takes the reward if the panel comes up. Returns the reward
    // day paid (0: no panel), found from the gold it paid.
    int visit(Day d) {
        setNow(utc(2026, d.month, d.day, d.hour));
        ChapterFacade::getInstance()->openChapterScene();
        director()->step(0);
        LoginReward* p = panel();
        if (!p) return 0;
        const int before = user()->getCurrentMoney();
        tap(centreOf(p->getButton()));
        EXPECT_EQ(panel(), nullptr);
        const int paid = user()->getCurrentMoney() - before;
        for (int day = 1; day <= 7; ++day) {
            if (SystemConfigRule::getInstance()->getLoginReward(day) == paid) return day;
        }
        ADD_FAILURE() << "paid " << paid << ", no reward day's amount";
        return -1;
    }
};

TEST_F(LoginRewardTest, ReceiptsPayTheDaysOfTheWeekInTurn) {
    struct Case {
        const char* what;
        std::vector<Day> visits;
        std::vector<int> paid;
    };
    const Case cases[] = {
        {"Sunday to Saturday, then Sunday again",
         {kSun4, kMon5, kTue6, kWed7, kThu8, kFri9, kSat10, kSun11},
         {1, 2, 3, 4, 5, 6, 7, 1}},
        {"a missed Tuesday does not break the run", {kMon5, kWed7}, {1, 2}},
        {"Thursday, Friday, Saturday, then a new week", {kThu8, kFri9, kSat10, kSun11}, {1, 2, 3, 1}},
        {"a missed Saturday resets the run", {kFri2, kMon5}, {1, 1}},
        {"the same day once only", {kFri2, Day{1, 2, 15}, Day{1, 2, 23}, Day{1, 3, 0}}, {1, 0, 0, 2}},
        {"not on the day the record is made", {Day{1, 1, 18}, kFri2}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh record made on Thursday 2026-01-01.
        setNow(utc(2026, 1, 1, 0));
        user()->setLastReceiveLoginRewardTime(utc(2026, 1, 1, 0));
        user()->setContinuousDay(0);
        std::vector<int> paid;
        for (Day d : c.visits) paid.push_back(visit(d));
        EXPECT_EQ(paid, c.paid);
    }
}

TEST_F(LoginRewardTest, TheTilesShowTheWeekSoFarAndTodaysGlow) {
    visit(kSun4);
    visit(kMon5);
    setNow(utc(2026, 1, 6));
    ChapterFacade::getInstance()->openChapterScene();
    director()->step(0);
    LoginReward* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getAmount(), SystemConfigRule::getInstance()->getLoginReward(3));
    ASSERT_EQ(p->getTiles().size(), 7u);
    const char* icons[] = {"common_money_1.png", "common_money_2.png", "common_money_2.png",
                           "common_money_2.png", "common_money_3.png", "common_money_3.png",
                           "common_money_5.png"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i + 1);
        LoginRewardSingleReward* tile = p->getTiles()[static_cast<size_t>(i)].get();
        EXPECT_EQ(tile->getDay(), i + 1);
        EXPECT_EQ(tile->getMoneyIcon(), icons[i]);
        EXPECT_EQ(tile->getAmountLabel()->getString(),
                  std::to_string(SystemConfigRule::getInstance()->getLoginReward(i + 1)) + "元宝");
        EXPECT_EQ(tile->getReceivedMark() != nullptr, i + 1 < 3);
        EXPECT_EQ(tile->getEffect() != nullptr, i + 1 == 3);
        const float y = i < 4 ? 220.0f : 130.0f;
        EXPECT_EQ(tile->getPosition(), engine::Vec2(static_cast<float>((i % 4 + 1) * 90), y));
    }
}

TEST_F(LoginRewardTest, TakingTheRewardStampsTheTimeAndUpdatesTheGoldPlateAtOnce) {
    user()->setCurrentMoney(1000);
    setNow(utc(2026, 1, 2, 9));
    ChapterFacade::getInstance()->openChapterScene();
    director()->step(0);
    Chapter* chapter = ChapterFacade::getInstance()->getLayer();
    ASSERT_NE(panel(), nullptr);
    run(2);
    tap(centreOf(panel()->getButton()));
    EXPECT_EQ(user()->getCurrentMoney(), 1100);
    EXPECT_EQ(chapter->getMoneyBar()->getMoneyLabel()->getString(), "1100");
    EXPECT_EQ(user()->getLastReceiveLoginRewardTime(), utc(2026, 1, 2, 9) + 2000);
    EXPECT_EQ(user()->getContinuousDay(), 1);
    EXPECT_NE(std::find(logs.lines().begin(), logs.lines().end(), "1"), logs.lines().end());
}

TEST_F(LoginRewardTest, ThePanelHoldsEveryTouchAndLeavingTheSceneUntakenPaysNothing) {
    setNow(utc(2026, 1, 2));
    ChapterFacade::getInstance()->openChapterScene();
    director()->step(0);
    Chapter* chapter = ChapterFacade::getInstance()->getLayer();
    ASSERT_NE(panel(), nullptr);
    // The back button beneath the panel does not react.
    tap(centreOf(chapter->getBackButton()));
    director()->step(0);
    EXPECT_EQ(ChapterFacade::getInstance()->getLayer(), chapter);

    const int gold = user()->getCurrentMoney();
    ChapterFacade::getInstance()->openChapterScene();
    director()->step(0);
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    // Still due: the panel comes again.
    EXPECT_NE(panel(), nullptr);
}
