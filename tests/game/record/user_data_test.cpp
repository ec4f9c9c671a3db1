// The player data, its write-through and the tutorial guard.
#include "game/record/user_data.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/notification_center.h"
#include "game/data/notification_names.h"
#include "game/record/sql_manager.h"
#include "game/record/tutorial_state.h"
#include "tests/game/record/record_test_support.h"

using testsupport::LogCapture;
using testsupport::TempDir;

namespace {
// The fixture stands in for the tutorial: guiding_ says whether it runs.
class Player : public ::testing::Test, public TutorialState {
  protected:
    void SetUp() override {
        testsupport::useRoots(testsupport::fixtureRoot(), dir_.path());
        TutorialState::install(this);
    }
    void TearDown() override { TutorialState::uninstall(this); }
    bool getIsGuiding() const override { return guiding_; }
    static SQLManager* store() { return SQLManager::getInstance(); }
    TempDir dir_;
    LogCapture quiet_;
    bool guiding_ = false;
};

int potNotices(const std::function<void()>& f) {
    int n = 0;
    static int owner;
    engine::NotificationCenter::getInstance()->addObserver(&owner, notification::kUpdatePot,
                                                           [&n](const std::string&) { ++n; });
    f();
    engine::NotificationCenter::getInstance()->removeAllObservers(&owner);
    return n;
}
}  // namespace

TEST_F(Player, ANewRecordLoadsItsInitialValues) {
    UserData* u = UserData::getInstance();
    EXPECT_EQ(u->getCurrentMoney(), 5000);
    EXPECT_EQ(u->getTitleLevel(), 1);
    EXPECT_EQ(u->getFinishChapterTimes(), 1);
    EXPECT_EQ(u->getRoles(), "20001_20003");
    EXPECT_EQ(u->getChapterStatusText(), "");  // stored as 0
    EXPECT_EQ(u->getLoginCount(), 0);
    EXPECT_EQ(u->getCurrentRoleId(), 0);
    EXPECT_EQ(u->getCurrentSceneId(), 0);
}

TEST_F(Player, ReloadReadsEveryColumn) {
    UserData* u = UserData::getInstance();
    SQLManager* s = store();
    s->save("gold", 11);
    s->save("integral", 12);
    s->save("killBossNum", 13);
    s->save("totleCost", 14);
    s->save("totleGain", 15);
    s->save("titleLevel", 3);
    s->save("upgradeIntegral", 16);
    s->save("lastReceiveLoginRewardTime", int64_t{1767225600001});
    s->save("continuousLoginDay", 4);
    s->save("skillNum", 17);
    s->save("roles", std::string("20001_20002"));
    s->save("finishChapterTimes", 2);
    s->save("chapterStatus", std::string("1_1005"));
    s->save("wheelTimes", 18);
    s->save("potGold", 19);
    s->save("lastReceiveOnlineRewardTime", int64_t{1767225600002});
    s->save("receiveOnlineRewardTimes", 20);
    s->save("taskCount", 21);
    s->save("receiveTaskTime", int64_t{1767225600003});
    s->save("anger", 22);
    s->save("loginCount", 23);
    u->setCurrentRoleId(20001);
    u->reloadData();
    EXPECT_EQ(u->getCurrentMoney(), 11);
    EXPECT_EQ(u->getCurrentIntegral(), 12);
    EXPECT_EQ(u->getKillBossNum(), 13);
    EXPECT_EQ(u->getTotleCost(), 14);
    EXPECT_EQ(u->getTotleGain(), 15);
    EXPECT_EQ(u->getTitleLevel(), 3);
    EXPECT_EQ(u->getCurrentUpgradeIntegral(), 16);
    EXPECT_EQ(u->getLastReceiveLoginRewardTime(), 1767225600001);
    EXPECT_EQ(u->getContinuousDay(), 4);
    EXPECT_EQ(u->getSkillNum(), 17);
    EXPECT_EQ(u->getRoles(), "20001_20002");
    EXPECT_EQ(u->getFinishChapterTimes(), 2);
    EXPECT_EQ(u->getChapterStatus(1), 1005);
    EXPECT_EQ(u->getWheelTimes(), 18);
    EXPECT_EQ(u->getPotGold(), 19);
    EXPECT_EQ(u->getLastReceiveOnlineRewardTime(), 1767225600002);
    EXPECT_EQ(u->getReceiveOnlineRewardTimes(), 20);
    EXPECT_EQ(u->getTaskCount(), 21);
    EXPECT_EQ(u->getReceiveTaskTime(), 1767225600003);
    EXPECT_EQ(u->getAnger(), 22);
    EXPECT_EQ(u->getLoginCount(), 23);
    EXPECT_EQ(u->getCurrentRoleId(), 20001);  // memory only, untouched
}

// Every guarded operation: outside the tutorial it writes its column; during it, memory changes only.
TEST_F(Player, EveryGuardedOperationWritesOnlyOutsideTheTutorial) {
    UserData* u = UserData::getInstance();
    u->setFinishChapterTimes(3);  // capacity 900
    struct Case {
        const char* column;
        std::function<void()> change;
        std::function<std::string()> memory;
    };
    auto str = [](auto v) { return std::to_string(v); };
    const Case cases[] = {
        {"titleLevel", [u] { u->setTitleLevel(u->getTitleLevel() + 1); },
         [&] { return str(u->getTitleLevel()); }},
        {"upgradeIntegral", [u] { u->setCurrentUpgradeIntegral(u->getCurrentUpgradeIntegral() + 3); },
         [&] { return str(u->getCurrentUpgradeIntegral()); }},
        {"totleCost", [u] { u->setTotleCost(u->getTotleCost() + 5); },
         [&] { return str(u->getTotleCost()); }},
        {"totleGain", [u] { u->setTotleGain(u->getTotleGain() + 5); },
         [&] { return str(u->getTotleGain()); }},
        {"lastReceiveLoginRewardTime",
         [u] { u->setLastReceiveLoginRewardTime(u->getLastReceiveLoginRewardTime() + 86400000); },
         [&] { return str(u->getLastReceiveLoginRewardTime()); }},
        {"continuousLoginDay", [u] { u->setContinuousDay(u->getContinuousDay() + 1); },
         [&] { return str(u->getContinuousDay()); }},
        {"lastReceiveOnlineRewardTime",
         [u] { u->setLastReceiveOnlineRewardTime(u->getLastReceiveOnlineRewardTime() + 1767225600000); },
         [&] { return str(u->getLastReceiveOnlineRewardTime()); }},
        {"receiveOnlineRewardTimes", [u] { u->addReceiveOnlineRewardTimes(1); },
         [&] { return str(u->getReceiveOnlineRewardTimes()); }},
        {"receiveOnlineRewardTimes",
         [u] { u->setReceiveOnlineRewardTimes(u->getReceiveOnlineRewardTimes() + 2); },
         [&] { return str(u->getReceiveOnlineRewardTimes()); }},
        {"skillNum", [u] { u->setSkillNum(u->getSkillNum() + 1); }, [&] { return str(u->getSkillNum()); }},
        {"wheelTimes", [u] { u->addWheelTimes(1); }, [&] { return str(u->getWheelTimes()); }},
        {"wheelTimes", [u] { u->setWheelTimes(u->getWheelTimes() + 2); },
         [&] { return str(u->getWheelTimes()); }},
        {"finishChapterTimes", [u] { u->addFinishChapterTimes(1); },
         [&] { return str(u->getFinishChapterTimes()); }},
        {"taskCount", [u] { u->addTaskCount(1); }, [&] { return str(u->getTaskCount()); }},
        {"taskCount", [u] { u->setTaskCount(u->getTaskCount() + 2); },
         [&] { return str(u->getTaskCount()); }},
        {"receiveTaskTime", [u] { u->setReceiveTaskTime(u->getReceiveTaskTime() + 1767225600000); },
         [&] { return str(u->getReceiveTaskTime()); }},
        {"roles", [u] { u->setRoles(u->getRoles() + "_1"); }, [&] { return u->getRoles(); }},
        {"roles", [u] { u->addRole(static_cast<int>(u->getRoles().size()) + 30000); },
         [&] { return u->getRoles(); }},
        {"gold", [u] { u->setCurrentMoney(u->getCurrentMoney() + 7); },
         [&] { return str(u->getCurrentMoney()); }},
        {"gold", [u] { u->addCurrentMoney(100, GoldFlow::taskReward); },
         [&] { return str(u->getCurrentMoney()); }},
        {"gold", [u] { u->costCurrentMoney(30, GoldFlow::spins); },
         [&] { return str(u->getCurrentMoney()); }},
        {"integral", [u] { u->setCurrentIntegral(u->getCurrentIntegral() + 150); },
         [&] { return str(u->getCurrentIntegral()); }},
        {"potGold", [u] { u->addPotGold(10); }, [&] { return str(u->getPotGold()); }},
        {"potGold", [u] { u->setPotGold(u->getPotGold() + 20); }, [&] { return str(u->getPotGold()); }},
        {"anger", [u] { u->setAnger(u->getAnger() + 9); }, [&] { return str(u->getAnger()); }},
        {"chapterStatus", [u] { u->setChapterStatus(40001, u->getChapterStatus(40001) + 1); },
         [&] { return u->getChapterStatusText(); }},
    };
    for (bool tutorial : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.column) +
                         (tutorial ? " during the tutorial" : " outside the tutorial"));
            guiding_ = tutorial;
            std::string storedBefore = store()->getValue(c.column), memoryBefore = c.memory();
            c.change();
            EXPECT_NE(c.memory(), memoryBefore);
            if (tutorial) {
                EXPECT_EQ(store()->getValue(c.column), storedBefore);
            } else {
                EXPECT_EQ(store()->getValue(c.column), c.memory());
            }
        }
    }
}

TEST_F(Player, TheTutorialsChangesAreDroppedByReloadExceptTheVisitCount) {
    UserData* u = UserData::getInstance();
    u->setCurrentMoney(800);
    guiding_ = true;
    u->setCurrentMoney(100000);  // the tutorial plays with its own gold
    u->addCurrentMoney(100, GoldFlow::taskReward);
    EXPECT_EQ(u->getCurrentMoney(), 100100);
    u->setCurrentIntegral(350);  // still derives the title in memory
    EXPECT_EQ(u->getTitleLevel(), 3);
    EXPECT_EQ(u->getCurrentUpgradeIntegral(), 50);
    int pot = u->getPotGold();
    EXPECT_EQ(potNotices([u] { u->costCurrentMoney(500, GoldFlow::spins); }), 0);
    EXPECT_EQ(u->getPotGold(), pot);                      // no bowl feed during the tutorial
    EXPECT_EQ(potNotices([u] { u->addPotGold(5); }), 1);  // posts even during the tutorial
    u->addLoginCount(1);
    EXPECT_EQ(store()->getValueInt("loginCount"), 1);  // written even during the tutorial
    guiding_ = false;
    u->reloadData();
    EXPECT_EQ(u->getCurrentMoney(), 800);
    EXPECT_EQ(u->getGoldLedger().sums, GoldLedger{}.sums) << "the practice gold is in no account";
    EXPECT_EQ(u->getCurrentIntegral(), 0);
    EXPECT_EQ(u->getTitleLevel(), 1);
    EXPECT_EQ(u->getPotGold(), 0);
    EXPECT_EQ(u->getLoginCount(), 1);
}

TEST_F(Player, CostingMoreGoldThanHeldLeavesZeroAndFeedsTheWholeAmount) {
    UserData* u = UserData::getInstance();
    u->setFinishChapterTimes(3);  // capacity 900
    u->setPotGold(0);
    u->setCurrentMoney(300);
    u->costCurrentMoney(500, GoldFlow::spins);
    EXPECT_EQ(u->getCurrentMoney(), 0);
    EXPECT_EQ(u->getPotGold(), 500);
    EXPECT_EQ(store()->getValueInt("gold"), 0);
    EXPECT_EQ(store()->getValueInt("potGold"), 500);
    u->setCurrentMoney(10);
    u->costCurrentMoney(10, GoldFlow::spins);
    EXPECT_EQ(u->getCurrentMoney(), 0);
}

// Every gain and cost is booked to its flow's column, a cost for what it actually took; setting the gold
// books nothing, and the account comes back from the record.
TEST_F(Player, GoldMovesAreBookedToTheirFlowsColumns) {
    UserData* u = UserData::getInstance();
    u->setCurrentMoney(50);
    u->costCurrentMoney(30, GoldFlow::strikes);
    u->costCurrentMoney(30, GoldFlow::blows);  // only 20 left to take
    u->addCurrentMoney(70, GoldFlow::falls);
    u->addCurrentMoney(40, GoldFlow::titleReward);
    u->addCurrentMoney(5, GoldFlow::handout);
    u->costCurrentMoney(60, GoldFlow::purchases);
    const GoldLedger& l = u->getGoldLedger();
    EXPECT_EQ(l[GoldFlow::strikes], 30);
    EXPECT_EQ(l[GoldFlow::blows], 20);
    EXPECT_EQ(l.takenByPlay(), 50);
    EXPECT_EQ(l.paidByPlay(), 70);
    EXPECT_EQ(l.gifts(), 45);
    EXPECT_EQ(l[GoldFlow::purchases], 60);
    EXPECT_DOUBLE_EQ(l.returnOfPlay(), 70.0 / 50.0);
    EXPECT_EQ(u->getCurrentMoney(), 55);
    EXPECT_EQ(store()->getValue(goldFlowColumn(GoldFlow::blows)), "20");
    EXPECT_EQ(store()->getValue(goldFlowColumn(GoldFlow::titleReward)), "40");
    u->reloadData();
    EXPECT_EQ(u->getGoldLedger().sums, l.sums);
    EXPECT_EQ(GoldLedger{}.returnOfPlay(), 0);
}

TEST_F(Player, TheBowlIsCappedAtTheCapacityAndStillNotifies) {
    UserData* u = UserData::getInstance();  // completion count 1: capacity 300
    u->setPotGold(250);
    EXPECT_EQ(potNotices([u] { u->addPotGold(100); }), 1);
    EXPECT_EQ(u->getPotGold(), 300);
    EXPECT_EQ(store()->getValueInt("potGold"), 300);
    EXPECT_EQ(potNotices([u] { u->setPotGold(5000); }), 0);
    EXPECT_EQ(u->getPotGold(), 300);
}

TEST_F(Player, PotWinningIsComputedInSinglePrecisionAndTruncated) {
    UserData* u = UserData::getInstance();  // count 1: capacity 300, winnings 1000
    u->setPotGold(150);
    EXPECT_EQ(u->getPotWinning(), 500);
    u->setPotGold(0);
    EXPECT_EQ(u->getPotWinning(), 0);
    u->setPotGold(299);
    EXPECT_EQ(u->getPotWinning(), 996);
}

TEST(PlayerVariant, PotWinningOfOneThirdOfTwo) {
    TempDir res, data;
    testsupport::useRoots(res.path(), data.path());
    res.write("xml/TreasureBowl.xml",
              "<root><r><n a=\"1\">1</n><goldCost a=\"1\">3</goldCost><winnings a=\"1\">2</winnings></r>"
              "<r><n a=\"1\">2</n><goldCost a=\"1\">0</goldCost><winnings a=\"1\">2</winnings></r></root>");
    LogCapture quiet;
    UserData* u = UserData::getInstance();
    u->setPotGold(1);
    EXPECT_EQ(u->getPotWinning(), 0);
    u->setFinishChapterTimes(2);  // a zero capacity pays nothing instead of dividing by zero
    EXPECT_EQ(u->getPotWinning(), 0);
}

TEST_F(Player, AngerIsClamped) {
    UserData* u = UserData::getInstance();
    struct Case {
        int in, stored;
    };
    for (Case c : {Case{-5, 0}, Case{250, 100}, Case{50, 50}, Case{100, 100}, Case{0, 0}}) {
        u->setAnger(c.in);
        EXPECT_EQ(u->getAnger(), c.stored);
        EXPECT_EQ(store()->getValueInt("anger"), c.stored);
    }
}

TEST_F(Player, BattlefieldProgress) {
    UserData* u = UserData::getInstance();
    u->setChapterStatus(3, 2001);
    EXPECT_EQ(u->getChapterStatusText(), "3_2001");
    u->setChapterStatus(1, 1005);
    EXPECT_EQ(u->getChapterStatusText(), "1_1005|3_2001");
    EXPECT_EQ(u->getChapterStatus(2), 0);
    EXPECT_EQ(u->getChapterStatus(3), 2001);
    u->setChapterStatus(3, 2002);
    EXPECT_EQ(u->getChapterStatusText(), "1_1005|3_2002");
    EXPECT_EQ(store()->getValue("chapterStatus"), "1_1005|3_2002");
    u->reloadData();
    EXPECT_EQ(u->getChapterStatus(1), 1005);
}

TEST_F(Player, AStoredProgressOfZeroLoadsAsEmpty) {
    UserData* u = UserData::getInstance();
    store()->save("chapterStatus", 0);
    u->reloadData();
    EXPECT_EQ(u->getChapterStatusText(), "");
    EXPECT_EQ(u->getChapterStatus(0), 0);
}

TEST_F(Player, AddingAnOwnedWarriorChangesAndWritesNothing) {
    UserData* u = UserData::getInstance();
    store()->save("roles", std::string("sentinel"));  // shows whether a write happens
    u->addRole(20001);
    EXPECT_EQ(u->getRoles(), "20001_20003");
    EXPECT_EQ(store()->getValue("roles"), "sentinel");
    u->addRole(20002);
    EXPECT_EQ(u->getRoles(), "20001_20003_20002");
    EXPECT_EQ(store()->getValue("roles"), "20001_20003_20002");
    u->addRole(2000);  // digits inside an owned id do not count as owned
    EXPECT_EQ(u->getRoles(), "20001_20003_20002_2000");
}

TEST_F(Player, SettingTheIntegralDerivesTheTitle) {
    UserData* u = UserData::getInstance();
    u->setCurrentIntegral(350);
    EXPECT_EQ(u->getTitleLevel(), 3);
    EXPECT_EQ(u->getCurrentUpgradeIntegral(), 50);
    EXPECT_EQ(store()->getValueInt("integral"), 350);
    EXPECT_EQ(store()->getValueInt("titleLevel"), 3);
    EXPECT_EQ(store()->getValueInt("upgradeIntegral"), 50);
}

TEST_F(Player, MemoryOnlyMembersAreNotWritten) {
    UserData* u = UserData::getInstance();
    u->setKillBossNum(5);
    u->setCurrentRoleId(20002);
    u->setCurrentSceneId(40001);
    EXPECT_EQ(store()->getValueInt("killBossNum"), 0);
    EXPECT_EQ(u->getKillBossNum(), 5);
}

TEST_F(Player, GoldSumsSaturateInsteadOfOverflowing) {
    UserData* u = UserData::getInstance();
    u->setCurrentMoney(2147483000);
    u->addCurrentMoney(1000000, GoldFlow::taskReward);
    EXPECT_EQ(u->getCurrentMoney(), 2147483647);
    u->setCurrentMoney(-5);
    u->addCurrentMoney(-10, GoldFlow::taskReward);  // no lower bound for additions
    EXPECT_EQ(u->getCurrentMoney(), -15);
}

// A record made while the clock was a year ahead: with no login reward taken, its reward time counts from
// now (in memory and in the record), so the clock check and the daily reward do not wait for that date; once
// a reward has been taken, a time ahead of the clock is kept and the clock check refuses it as before.
TEST_F(Player, ARecordStampedAheadCountsFromNowUnlessARewardWasTaken) {
    auto clock = std::make_shared<engine::ManualClock>();
    const int64_t now = 1773144000000;  // 2026-03-10 12:00:00 UTC
    const int64_t ahead = now + int64_t{365} * 86400 * 1000;
    clock->setMilliseconds(now);
    engine::Clock::install(clock);
    UserData* u = UserData::getInstance();
    ASSERT_FALSE(u->hasReceivedLoginReward());
    store()->save("lastReceiveLoginRewardTime", ahead);
    u->reloadData();
    EXPECT_EQ(u->getLastReceiveLoginRewardTime(), now);
    EXPECT_EQ(store()->getValue("lastReceiveLoginRewardTime"), std::to_string(now));
    EXPECT_EQ(quiet_.count("lies ahead of the clock"), 1u);

    u->setLastReceiveLoginRewardTime(ahead);  // a reward taken with the clock ahead
    EXPECT_TRUE(u->hasReceivedLoginReward());
    u->reloadData();
    EXPECT_EQ(u->getLastReceiveLoginRewardTime(), ahead);
    engine::Clock::install(nullptr);
}

// The "reward taken" mark lives in settings.json; a record whose settings were lost still tells it by its
// login streak, so a reward time thirty days ahead with a streak of 3 stays ahead and the clock check holds.
TEST_F(Player, AStreakInTheRecordTellsThatARewardWasTakenWithoutTheSettings) {
    auto clock = std::make_shared<engine::ManualClock>();
    const int64_t now = 1773144000000;  // 2026-03-10 12:00:00 UTC
    const int64_t ahead = now + int64_t{30} * 86400 * 1000;
    clock->setMilliseconds(now);
    engine::Clock::install(clock);
    UserData* u = UserData::getInstance();
    store()->save("lastReceiveLoginRewardTime", ahead);
    store()->save("continuousLoginDay", 3);
    u->reloadData();
    EXPECT_TRUE(u->hasReceivedLoginReward());
    EXPECT_EQ(u->getLastReceiveLoginRewardTime(), ahead);
    EXPECT_EQ(store()->getValue("lastReceiveLoginRewardTime"), std::to_string(ahead));
    engine::Clock::install(nullptr);
}
