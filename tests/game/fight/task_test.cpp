// The daily task panel: the offer after the first interval, counting kills of the target, finishing and its
// late reward, timing out, the daily allowance and its reset on a new day, and folding the panel away.
#include <gtest/gtest.h>

#include "engine/core/scheduler.h"
#include "game/data/system_config_rule.h"
#include "game/data/task_rule.h"
#include "game/fight/boss_avatar_facade.h"
#include "game/fight/task.h"
#include "game/fight/task_facade.h"
#include "tests/game/fight/fight_scene_test_support.h"

namespace {

TaskFacade* tasks() {
    return TaskFacade::getInstance();
}
constexpr int64_t kDayMs = 24LL * 3600 * 1000;

}  // namespace

class TaskTest : public FightSceneTest {
  protected:
    void SetUp() override {
        FightSceneTest::SetUp();
        // The first number is a multiple of 86400, so it is midnight UTC, and twelve hours are
        // added to it. The base SetUp runs first because the clock comes from it.
        clock->set({1767225600 + 12 * 3600, 0});  // noon, so "earlier today" is today
    }
    // Opens the fight with the general's countdown stopped, so no lottery pauses the long waits.
    void openFight() {
        open();
        BossAvatarFacade::getInstance()->showBossAvatar(fight()->getCurrentBossId(), Boss_escaped);
    }
    // Opens the fight and waits for the first offer of the day.
    Task* offered() {
        openFight();
        // The extra 0.05 s carries the run past the moment the offer falls due. The result is null
        // when no offer came, so callers assert on it before use.
        run(static_cast<float>(SystemConfigRule::getInstance()->getTaskTime(true)) + 0.05f);
        return tasks()->getTask();
    }
    // n soldiers of the id fall on the field.
    static void kill(int id, int n) {
        // The soldiers stand 10 apart from x = 200, so two of them are at 200 and 210, and each is
        // struck down as soon as it is placed.
        for (int i = 0; i < n; ++i) placeNpc(id, {200.0f + static_cast<float>(10 * i), -250})->playHurt(true);
        // Gives the falls time to be counted. It also takes a second off the countdown of a
        // running task.
        run(1);
    }
    // An offer to come is a scheduler entry of the facade under this name, so a test can see that
    // it is armed without waiting for it.
    static bool offerArmed() { return director()->getScheduler()->isScheduled(tasks(), "taskHandler"); }
};

TEST_F(TaskTest, TaskIsOfferedAfterTheFirstIntervalAtTheTopLeft) {
    openFight();
    // The two runs bracket the interval: nothing after 119 s, an offer by 120.05 s.
    run(119);
    EXPECT_EQ(tasks()->getTask(), nullptr);
    run(1.05f);
    Task* task = tasks()->getTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->getParent(), director()->getRunningScene());
    EXPECT_EQ(task->getZOrder(), 102);
    EXPECT_EQ(task->getPosition(), engine::Vec2(30, 490));
    EXPECT_TRUE(tasks()->isActive());
    // The first entry of the condition is the soldier to kill and the second is how many.
    const std::vector<int> condition = TaskRule::getInstance()->getTaskCondition(tasks()->getTaskId());
    EXPECT_EQ(tasks()->getTargetId(), condition[0]);
    EXPECT_EQ(task->getProgressLabel()->getString(), "0/" + std::to_string(condition[1]));
    EXPECT_EQ(task->getCountdownLabel()->getColor(), Task::kCountdownColour);
    // The plate's top-left corner is the panel's origin.
    EXPECT_EQ(task->getBackground()->getPosition(), engine::Vec2(160, -100));
}

TEST_F(TaskTest, ReachingTheTargetFinishesAndPaysWhenThePanelCloses) {
    openFight();
    kill(10001, 2);  // before the offer: ignored
    run(120);
    Task* task = tasks()->getTask();
    ASSERT_NE(task, nullptr);
    const int target = tasks()->getTargetId();
    const int count = tasks()->getTargetCount();
    // Without this the early kills might have been of another soldier, and the zero below would
    // not show that kills before the offer are ignored.
    ASSERT_EQ(target, 10001);
    EXPECT_EQ(tasks()->getCurrentFinishNum(), 0);
    kill(10016, 2);
    EXPECT_EQ(tasks()->getCurrentFinishNum(), 0) << "other soldiers do not count";
    // Stops one short of the target, so that the single kill further down is what ends the task.
    kill(target, count - 1);
    EXPECT_EQ(task->getProgressLabel()->getString(), std::to_string(count - 1) + "/" + std::to_string(count));
    EXPECT_EQ(task->getState(), Task::running);

    kill(target, 1);
    EXPECT_EQ(task->getState(), Task::finished);
    EXPECT_EQ(task->getProgressLabel()->getColor(), Task::kFinishedColour);
    EXPECT_EQ(task->getPicture()->displayFrame()->name, "common_money_5.png");
    EXPECT_EQ(user()->getTaskCount(), 1);
    // The kill helper strikes and then runs one second, so a stamp taken at the fall lies inside
    // that last second: later than now minus 1000 ms, yet earlier than now.
    EXPECT_GT(user()->getReceiveTaskTime(), clock->now().milliseconds() - 1000)
        << "the time of the last kill";
    EXPECT_LT(user()->getReceiveTaskTime(), clock->now().milliseconds());
    EXPECT_FALSE(tasks()->isActive());
    EXPECT_TRUE(offerArmed()) << "the next offer is armed at once";
    kill(target, 1);
    EXPECT_EQ(tasks()->getCurrentFinishNum(), count) << "no counting without a task";

    // Read after the last kill, so the later rise can only be the reward. The extra kill already
    // ran a second, so the task is at least 3 s old as finished when the gold is still unchanged.
    const int gold = user()->getCurrentMoney();
    run(2);
    EXPECT_EQ(user()->getCurrentMoney(), gold) << "paid only when the panel closes";
    run(1.1f);
    EXPECT_EQ(user()->getCurrentMoney(), gold + task->getReward());
    ASSERT_NE(task->getTimesLabel(), nullptr);
    // One task of the daily five is used, so the label says four are left today.
    EXPECT_EQ(task->getTimesLabel()->getString(), "今日剩余4次");
    EXPECT_EQ(task->getTimesLabel()->getColor(), Task::kTimesColour);
    // The closing panel shows the remaining times in place of the progress, so this label is gone
    // and must not be used from here on.
    EXPECT_EQ(task->getProgressLabel(), nullptr);
    run(4.5f);
    EXPECT_EQ(tasks()->getTask(), nullptr) << "the panel shrank away";
}

TEST_F(TaskTest, TimedOutTaskPaysNothingAndCountsNothing) {
    Task* task = offered();
    ASSERT_NE(task, nullptr);
    const int gold = user()->getCurrentMoney();
    // Runs to the last second, where the task must still be open; one second more ends it.
    run(static_cast<float>(task->getRemaining()) - 1);
    EXPECT_EQ(task->getState(), Task::running);
    EXPECT_EQ(task->getCountdownLabel()->getString(), "00:01");
    run(1);
    ASSERT_EQ(task->getState(), Task::timedOut);
    // Still five left: a task that timed out does not use up the allowance.
    EXPECT_EQ(task->getTimesLabel()->getString(), "今日剩余5次");
    EXPECT_FALSE(tasks()->isActive());
    EXPECT_TRUE(offerArmed());
    run(5);
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    EXPECT_EQ(user()->getTaskCount(), 0);
    EXPECT_EQ(tasks()->getTask(), nullptr);
}

TEST_F(TaskTest, DailyAllowanceResetsOnANewDay) {
    struct Case {
        int64_t lastTaskAgoMs;
        bool offered;
        const char* log;
    };
    // One day back from noon is yesterday, which resets the count; one minute back is still today,
    // so the used-up allowance stands.
    const Case cases[] = {{kDayMs, true, "任务第二天，次数置0"}, {60 * 1000, false, "次数不够"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // The count and the stamp must be in place before the fight opens, because the day is
        // checked, and logged, on opening.
        user()->setTaskCount(SystemConfigRule::getInstance()->getTaskCount());
        user()->setReceiveTaskTime(clock->now().milliseconds() - c.lastTaskAgoMs);
        logs.clear();
        openFight();
        EXPECT_EQ(logs.count(c.log), 1u);
        EXPECT_EQ(user()->getTaskCount(), c.offered ? 0 : 5);
        run(300);
        EXPECT_EQ(tasks()->getTask() != nullptr, c.offered);
    }
}

TEST_F(TaskTest, LaterOffersOfTheDayWaitTheSecondInterval) {
    user()->setTaskCount(1);
    user()->setReceiveTaskTime(clock->now().milliseconds() - 60 * 1000);
    openFight();
    // The runs add up to the second interval plus one second: the first stops just past the
    // shorter wait, where an offer would be wrong, and the other covers the difference.
    run(static_cast<float>(SystemConfigRule::getInstance()->getTaskTime(true)) + 1);
    EXPECT_EQ(tasks()->getTask(), nullptr);
    run(static_cast<float>(SystemConfigRule::getInstance()->getTaskTime(false) -
                           SystemConfigRule::getInstance()->getTaskTime(true)));
    EXPECT_NE(tasks()->getTask(), nullptr);
}

TEST_F(TaskTest, LeavingBeforeThePanelClosesLosesTheRewardButCountsTheTask) {
    Task* task = offered();
    ASSERT_NE(task, nullptr);
    // The task is counted at the last kill but paid only at the panel's closing, so leaving in
    // between keeps the count and drops the gold.
    kill(tasks()->getTargetId(), tasks()->getTargetCount());
    const int gold = user()->getCurrentMoney();
    director()->replaceScene(engine::Scene::create());
    director()->step(kFrame);
    // Longer than the wait before a payment, so a reward still pending would show up in the gold.
    run(5);
    EXPECT_EQ(tasks()->getTask(), nullptr);
    EXPECT_EQ(user()->getCurrentMoney(), gold);
    EXPECT_EQ(user()->getTaskCount(), 1);
}

TEST_F(TaskTest, TouchFoldsThePanelAndTheToggleButtonUnfoldsIt) {
    Task* task = offered();
    ASSERT_NE(task, nullptr);
    // Taken while the panel is unfolded and reused for every later tap on the button.
    const engine::Vec2 button = centreOf(task->getToggleButton());
    tap(centreOf(task->getBackground()));
    EXPECT_FALSE(task->isShown());
    // Folding takes the plate out of the tree but the panel holds on to it, and unfolding adds it
    // back.
    EXPECT_EQ(task->getBackground()->getParent(), nullptr);
    EXPECT_TRUE(task->getToggleButton()->isVisible());
    tap(button);
    EXPECT_TRUE(task->isShown());
    EXPECT_EQ(task->getBackground()->getParent(), task);

    // Folds the panel again, so that finishing the task has to unfold it.
    tap(button);
    kill(tasks()->getTargetId(), tasks()->getTargetCount());
    EXPECT_TRUE(task->isShown()) << "a finished task shows its plate";
    tap(button);
    EXPECT_TRUE(task->isShown()) << "no folding once the task has ended";
}

TEST_F(TaskTest, PausedFightHoldsTheTaskCountdown) {
    Task* task = offered();
    ASSERT_NE(task, nullptr);
    const int remaining = task->getRemaining();
    fight()->pauseFight();
    // Time spent paused is not made up afterwards: after 30 s of pause and one second of play, the
    // countdown has lost one second.
    run(30);
    EXPECT_EQ(task->getRemaining(), remaining);
    fight()->resumeFight();
    run(1);
    EXPECT_EQ(task->getRemaining(), remaining - 1);
}
