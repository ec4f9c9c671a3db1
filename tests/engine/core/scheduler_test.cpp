// Scheduler: catch-up on long steps, due order across timers, pause/resume, cancelling and re-arming from
// inside callbacks, node timers after removal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scheduler.h"
#include "engine_fixture.h"

using engine::Scheduler;

namespace {
int ownerA, ownerB;  // plain objects used as timer targets

struct CatchUpCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<float> stepsDt;
    std::vector<float> expectedDts;  // the dt of every firing, in order
};

class CatchUp : public EngineTest, public ::testing::WithParamInterface<CatchUpCase> {};

TEST_P(CatchUp, FiresOncePerElapsedInterval) {
    const CatchUpCase& c = GetParam();
    std::vector<float> dts;
    scheduler()->schedule(
        &ownerA, "t", c.interval, [&](float dt) { dts.push_back(dt); }, c.repeat, c.delay);
    for (float dt : c.stepsDt) director()->step(dt);
    ASSERT_EQ(dts.size(), c.expectedDts.size());
    for (size_t i = 0; i < dts.size(); ++i) EXPECT_NEAR(dts[i], c.expectedDts[i], 1e-5) << "firing " << i;
    scheduler()->unscheduleAll(&ownerA);
}

constexpr unsigned kForever = Scheduler::kRepeatForever;
const float kFrame = 1.0f / 60.0f;

INSTANTIATE_TEST_SUITE_P(
    Cases, CatchUp,
    ::testing::Values(
        CatchUpCase{"tenth_in_one_long_step", 0.1f, kForever, 0, {1.0f}, std::vector<float>(10, 0.1f)},
        CatchUpCase{"tenth_at_sixty_fps", 0.1f, kForever, 0, std::vector<float>(60, kFrame),
                    std::vector<float>(10, 0.1f)},
        CatchUpCase{"remainder_is_kept", 0.3f, kForever, 0, {1.0f, 0.2f}, {0.3f, 0.3f, 0.3f, 0.3f}},
        CatchUpCase{"just_short_then_due", 1.0f, kForever, 0, {0.999f, 0.001f}, {1.0f}},
        CatchUpCase{"quarter_over_small_steps",
                    0.25f,
                    kForever,
                    0,
                    std::vector<float>(10, 0.1f),
                    {0.25f, 0.25f, 0.25f, 0.25f}},
        CatchUpCase{"every_frame_gets_the_whole_step", 0, kForever, 0, {5.0f, 0.5f}, {5.0f, 0.5f}},
        CatchUpCase{"once_fires_once", 0.5f, 0, 0, {2.0f, 2.0f}, {0.5f}},
        CatchUpCase{"repeat_two_fires_three_times", 0.1f, 2, 0, {1.0f}, {0.1f, 0.1f, 0.1f}},
        CatchUpCase{"delay_then_interval", 0.2f, kForever, 0.5f, {1.0f}, {0.5f, 0.2f, 0.2f}},
        CatchUpCase{"delay_not_reached", 0.2f, kForever, 0.5f, {0.25f, 0.2f}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, FiringsOfDifferentTimersInterleaveByDueTime) {
    std::string order;
    scheduler()->schedule(&ownerA, "a", 0.3f, [&](float) { order += 'A'; });
    scheduler()->schedule(&ownerB, "b", 0.25f, [&](float) { order += 'B'; });
    director()->step(1.0f);
    // B at .25 .5 .75 1.0, A at .3 .6 .9
    EXPECT_EQ(order, "BABABAB");
}

TEST_F(SchedulerTest, EveryFrameTimersFireAtTheEndOfTheStepInDueOrderWithTheOthers) {
    std::string order;
    scheduler()->schedule(&ownerA, "e", 0, [&](float) { order += 'E'; });
    scheduler()->schedule(&ownerA, "q", 0.25f, [&](float) { order += 'Q'; });
    scheduler()->schedule(&ownerB, "h", 0.5f, [&](float) { order += 'H'; });
    scheduler()->schedule(&ownerB, "f", 0, [&](float) { order += 'F'; });
    director()->step(0.75f);
    // Q at .25, then Q and H at .5, then at the end E, Q and F: a tie keeps the order they were scheduled in.
    EXPECT_EQ(order, "QQHEQF");
    order.clear();
    director()->step(0.125f);
    EXPECT_EQ(order, "EF");
}

TEST_F(SchedulerTest, PauseAndResumeKeepElapsedTime) {
    int fires = 0;
    scheduler()->schedule(&ownerA, "t", 1.0f, [&](float) { ++fires; });
    director()->step(0.6f);
    scheduler()->pauseTarget(&ownerA);
    EXPECT_TRUE(scheduler()->isTargetPaused(&ownerA));
    director()->step(5.0f);
    EXPECT_EQ(fires, 0);
    scheduler()->resumeTarget(&ownerA);
    director()->step(0.3f);
    EXPECT_EQ(fires, 0);
    director()->step(0.1f);
    EXPECT_EQ(fires, 1);
    director()->step(0.5f);
    EXPECT_EQ(fires, 1);
}

TEST_F(SchedulerTest, PausingFromInsideACallbackStopsTheCatchUp) {
    int fires = 0;
    scheduler()->schedule(&ownerA, "t", 0.1f, [&](float) {
        if (++fires == 2) scheduler()->pauseTarget(&ownerA);
    });
    director()->step(1.0f);
    EXPECT_EQ(fires, 2);
    scheduler()->resumeTarget(&ownerA);
    director()->step(0.0f);  // the unfired time was kept
    EXPECT_EQ(fires, 10);
}

TEST_F(SchedulerTest, TimerCancelsItselfInsideItsCallback) {
    int fires = 0;
    scheduler()->schedule(&ownerA, "t", 0.1f, [&](float) {
        if (++fires == 3) scheduler()->unschedule(&ownerA, "t");
    });
    director()->step(1.0f);
    director()->step(1.0f);
    EXPECT_EQ(fires, 3);
    EXPECT_FALSE(scheduler()->isScheduled(&ownerA, "t"));
    EXPECT_EQ(scheduler()->timerCount(), 0u);
}

TEST_F(SchedulerTest, TimerCancelsAnotherDueLaterInTheSameStep) {
    std::string order;
    scheduler()->schedule(&ownerA, "a", 0.2f, [&](float) {
        order += 'A';
        scheduler()->unscheduleAll(&ownerB);
    });
    scheduler()->schedule(&ownerB, "b", 0.3f, [&](float) { order += 'B'; });
    director()->step(1.0f);
    EXPECT_EQ(order, "AAAAA");
}

TEST_F(SchedulerTest, OneShotMayScheduleItsKeyAgainFromItsCallback) {
    int fires = 0;
    std::function<void(float)> rearm = [&](float) {
        ++fires;
        scheduler()->scheduleOnce(&ownerA, "once", 0.5f, rearm);
    };
    scheduler()->scheduleOnce(&ownerA, "once", 0.5f, rearm);
    steps(4, 0.5f);
    EXPECT_EQ(fires, 4);
    EXPECT_TRUE(scheduler()->isScheduled(&ownerA, "once"));
    scheduler()->unscheduleAll(&ownerA);
}

TEST_F(SchedulerTest, TimerMadeDuringAStepStartsCountingNextStep) {
    int fires = 0;
    scheduler()->scheduleOnce(&ownerA, "maker", 0.1f, [&](float) {
        scheduler()->schedule(&ownerB, "made", 0.1f, [&](float) { ++fires; });
    });
    director()->step(1.0f);
    EXPECT_EQ(fires, 0);
    director()->step(1.0f);
    EXPECT_EQ(fires, 10);
    scheduler()->unscheduleAll(&ownerB);
}

TEST_F(SchedulerTest, SchedulingAnExistingKeyOnlyChangesItsInterval) {
    std::string seen;
    scheduler()->schedule(&ownerA, "t", 1.0f, [&](float) { seen += 'o'; });
    scheduler()->schedule(&ownerA, "t", 0.25f, [&](float) { seen += 'n'; });
    director()->step(1.0f);
    EXPECT_EQ(seen, "oooo");
    EXPECT_EQ(scheduler()->timerCount(), 1u);
    scheduler()->unscheduleAll(&ownerA);
}

TEST_F(SchedulerTest, UpdatesRunAfterTimersByPriorityAndSkipPausedTargets) {
    std::string order;
    int ownerC;
    scheduler()->scheduleUpdate(&ownerA, 5, [&](float) { order += 'a'; });
    scheduler()->scheduleUpdate(&ownerB, -1, [&](float) { order += 'b'; });
    scheduler()->scheduleUpdate(&ownerC, 5, [&](float) { order += 'c'; });
    scheduler()->schedule(&ownerA, "t", 0, [&](float) { order += 'T'; });
    director()->step(kFrame);
    EXPECT_EQ(order, "Tbac");
    order.clear();
    scheduler()->pauseTarget(&ownerB);
    director()->step(kFrame);
    EXPECT_EQ(order, "Tac");
    order.clear();
    scheduler()->unscheduleUpdate(&ownerA);
    director()->step(kFrame);
    EXPECT_EQ(order, "Tc");
    scheduler()->forgetTarget(&ownerA);
    scheduler()->forgetTarget(&ownerB);
    scheduler()->forgetTarget(&ownerC);
}

// --- Node timers
// ---------------------------------------------------------------------------------------------

TEST_F(SchedulerTest, NodeTimerWaitsUntilTheNodeIsOnStage) {
    int fires = 0;
    auto n = engine::Node::create();
    n->schedule("t", 0.5f, [&](float) { ++fires; });
    director()->step(2.0f);
    EXPECT_EQ(fires, 0);
    scene->addChild(n);
    director()->step(1.0f);
    EXPECT_EQ(fires, 2);
}

TEST_F(SchedulerTest, RemovedNodeTimersNeverFireAgain) {
    int cleaned = 0, detached = 0;
    auto cleanedNode = addNode();
    auto detachedNode = addNode();
    cleanedNode->schedule("t", 0.1f, [&](float) { ++cleaned; });
    detachedNode->schedule("t", 0.1f, [&](float) { ++detached; });
    cleanedNode->removeFromParent();        // cleanup cancels
    detachedNode->removeFromParent(false);  // without cleanup it is only paused
    director()->step(1.0f);
    EXPECT_EQ(cleaned, 0);
    EXPECT_EQ(detached, 0);
    EXPECT_FALSE(cleanedNode->isScheduled("t"));
    EXPECT_TRUE(detachedNode->isScheduled("t"));
    scene->addChild(detachedNode);
    director()->step(0.1f);
    EXPECT_EQ(detached, 1);
}

TEST_F(SchedulerTest, NodeRemovesItselfInsideItsOwnTimer) {
    int fires = 0;
    std::weak_ptr<engine::Node> weak;
    {
        auto n = addNode();
        weak = n;
        engine::Node* raw = n.get();
        n->schedule("t", 0.1f, [&fires, raw](float) {
            ++fires;
            raw->removeFromParent();  // drops the last owner
            raw->setPosition(1, 2);   // the node lives until the callback returns
        });
    }
    director()->step(1.0f);  // due ten times, but the first firing removed it
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(scheduler()->timerCount(), 0u);
}

// The callback's node is held when it leaves the tree with its parent, or when its per-frame update removes
// it, and goes as soon as the callback returns.
TEST_F(SchedulerTest, NodeRemovedWithItsParentLivesUntilItsCallbackReturns) {
    struct Probe : engine::Node {
        void update(float) override {
            removeFromParent();
            setPosition(3, 4);  // still alive here
        }
    };
    std::weak_ptr<engine::Node> child, updated;
    bool aliveInside = false;
    {
        auto parent = addNode();
        auto c = engine::Node::create();
        parent->addChild(c);
        child = c;
        engine::Node* raw = c.get();
        c->scheduleOnce("t", 0.1f, [&aliveInside, raw, &child](float) {
            raw->getParent()->removeFromParent();  // drops the last owner of the parent and of this node
            raw->setPosition(1, 2);
            aliveInside = !child.expired();
        });
        auto p = engine::Node::make<Probe>();
        scene->addChild(p);
        p->scheduleUpdate();
        updated = p;
    }
    director()->step(0.2f);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(child.expired());
    EXPECT_TRUE(updated.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(scheduler()->timerCount(), 0u);
}

TEST_F(SchedulerTest, NodeDestroyedByAnotherTimerIsNotCalled) {
    int victimFires = 0;
    auto killer = addNode();
    {
        auto victim = addNode();
        victim->schedule("t", 0.3f, [&](float) { ++victimFires; });
        engine::Node* raw = victim.get();
        killer->scheduleOnce("kill", 0.2f, [raw](float) { raw->removeFromParent(); });
    }
    director()->step(1.0f);
    EXPECT_EQ(victimFires, 0);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, NodeScheduleUpdateCallsUpdateEveryFrame) {
    struct Counter : engine::Node {
        float total = 0;
        int calls = 0;
        void update(float dt) override {
            total += dt;
            ++calls;
        }
    };
    auto c = engine::Node::make<Counter>();
    scene->addChild(c);
    c->scheduleUpdate();
    steps(3, 0.5f);
    EXPECT_EQ(c->calls, 3);
    EXPECT_FLOAT_EQ(c->total, 1.5f);
    c->pauseSchedulerAndActions();
    director()->step(0.5f);
    EXPECT_EQ(c->calls, 3);
    c->resumeSchedulerAndActions();
    c->unscheduleUpdate();
    director()->step(0.5f);
    EXPECT_EQ(c->calls, 3);
}

}  // namespace
