// Actions: timing of composites over long steps, ease curves, completion callbacks, removal from inside
// callbacks, pausing, tags and frame animation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/animation.h"
#include "engine/core/node.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

struct Expect {
    float dt;               // the step
    Vec2 position;          // the node's position after it
    float scale;            // its scale after it
    size_t runningActions;  // actions still on the node
};

struct TimingCase {
    const char* name;
    std::function<ActionPtr()> make;
    std::vector<Expect> after;
};

class Timing : public EngineTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(Timing, LongStepsKeepExactTime) {
    auto n = addNode();
    n->runAction(GetParam().make());
    for (const Expect& e : GetParam().after) {
        director()->step(e.dt);
        SCOPED_TRACE(::testing::Message() << "after a step of " << e.dt);
        EXPECT_NEAR(n->getPositionX(), e.position.x, 1e-3);
        EXPECT_NEAR(n->getPositionY(), e.position.y, 1e-3);
        EXPECT_NEAR(n->getScale(), e.scale, 1e-4);
        EXPECT_EQ(n->getNumberOfRunningActions(), e.runningActions);
    }
}

FiniteActionPtr moveX(float d, float dx) {
    return MoveBy::create(d, {dx, 0});
}
FiniteActionPtr moveY(float d, float dy) {
    return MoveBy::create(d, {0, dy});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Timing,
    ::testing::Values(
        TimingCase{"move_by", [] { return moveX(1, 100); }, {{0.25f, {25, 0}, 1, 1}, {10, {100, 0}, 1, 0}}},
        TimingCase{"sequence_crosses_into_second",
                   [] {
                       return Sequence::create({moveX(1, 10), moveY(1, 10)});
                   },
                   {{1.5f, {10, 5}, 1, 1}, {1, {10, 10}, 1, 0}}},
        TimingCase{"sequence_of_move_to_in_one_step",
                   [] {
                       return Sequence::create({MoveTo::create(1, {10, 0}), MoveTo::create(1, {10, 10})});
                   },
                   {{5, {10, 10}, 1, 0}}},
        TimingCase{"spawn_runs_together",
                   [] {
                       return Spawn::create({moveX(1, 10), ScaleTo::create(2, 3)});
                   },
                   {{0.5f, {5, 0}, 1.5f, 1}, {1, {10, 0}, 2.5f, 1}, {1, {10, 0}, 3, 0}}},
        TimingCase{"repeat_three_times",
                   [] { return Repeat::create(moveX(1, 10), 3); },
                   {{2.5f, {25, 0}, 1, 1}, {10, {30, 0}, 1, 0}}},
        TimingCase{"repeat_of_sequence",
                   [] {
                       return Repeat::create(Sequence::create({moveX(0.5f, 10), moveY(0.5f, 10)}), 2);
                   },
                   {{1.25f, {15, 10}, 1, 1}, {0.5f, {20, 15}, 1, 1}, {0.25f, {20, 20}, 1, 0}}},
        TimingCase{"repeat_forever_keeps_rhythm",
                   [] {
                       return RepeatForever::create(Sequence::create({moveX(0.5f, 10), moveX(0.5f, -10)}));
                   },
                   {{0.25f, {5, 0}, 1, 1}, {10.5f, {5, 0}, 1, 1}, {0.5f, {5, 0}, 1, 1}}},
        TimingCase{"repeat_forever_accumulates",
                   [] { return RepeatForever::create(moveX(1, 1)); },
                   {{3.5f, {3.5f, 0}, 1, 1}, {0.25f, {3.75f, 0}, 1, 1}}},
        TimingCase{"scale_by_multiplies",
                   [] {
                       return Sequence::create({ScaleBy::create(1, 2), ScaleBy::create(1, 2)});
                   },
                   {{1, {0, 0}, 2, 1}, {1, {0, 0}, 4, 0}}},
        TimingCase{"delay_then_place",
                   [] {
                       return Sequence::create({DelayTime::create(0.5f), Place::create({7, 8})});
                   },
                   {{0.25f, {0, 0}, 1, 1}, {0.25f, {7, 8}, 1, 0}}}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Ease curves
// ---------------------------------------------------------------------------------------------

struct EaseCase {
    const char* name;
    std::function<FiniteActionPtr(FiniteActionPtr, float)> wrap;
    float rate;
    float at;        // progress
    float expected;  // eased progress
};

class Ease : public EngineTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(Ease, CurveValue) {
    const EaseCase& c = GetParam();
    auto n = addNode();
    n->runAction(c.wrap(MoveTo::create(1, {100, 0}), c.rate));
    director()->step(c.at);
    EXPECT_NEAR(n->getPositionX(), 100 * c.expected, 1e-3);
}

auto easeIn = [](FiniteActionPtr a, float r) -> FiniteActionPtr { return EaseIn::create(a, r); };
auto easeOut = [](FiniteActionPtr a, float r) -> FiniteActionPtr { return EaseOut::create(a, r); };
auto easeInOut = [](FiniteActionPtr a, float r) -> FiniteActionPtr { return EaseInOut::create(a, r); };

INSTANTIATE_TEST_SUITE_P(
    Cases, Ease,
    ::testing::Values(EaseCase{"in_start", easeIn, 2, 0, 0}, EaseCase{"in_mid", easeIn, 2, 0.5f, 0.25f},
                      EaseCase{"in_end", easeIn, 2, 1, 1}, EaseCase{"in_zero_rate_start", easeIn, 0, 0, 0},
                      EaseCase{"out_start", easeOut, 2, 0, 0}, EaseCase{"out_mid", easeOut, 2, 0.5f, 0.75f},
                      EaseCase{"out_end", easeOut, 3, 1, 1}, EaseCase{"out_zero_rate_end", easeOut, 0, 1, 1},
                      EaseCase{"inout_start", easeInOut, 2, 0, 0},
                      EaseCase{"inout_quarter", easeInOut, 2, 0.25f, 0.125f},
                      EaseCase{"inout_mid", easeInOut, 3, 0.5f, 0.5f},
                      EaseCase{"inout_three_quarters", easeInOut, 2, 0.75f, 0.875f},
                      EaseCase{"inout_end", easeInOut, 0.5f, 1, 1},
                      EaseCase{"inout_past_end", easeInOut, 2, 5, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Completion and callbacks
// --------------------------------------------------------------------------------

using ActionTest = EngineTest;

TEST_F(ActionTest, FinishedActionIsGoneWhenItsCallbackRuns) {
    auto n = addNode();
    size_t runningInCallback = 99;
    Action* taggedInCallback = reinterpret_cast<Action*>(1);
    auto first = Sequence::create({moveX(0.5f, 10), CallFunc::create([&] {
                                       runningInCallback = n->getNumberOfRunningActions();
                                       taggedInCallback = n->getActionByTag(7);
                                       auto again = moveX(1, 10);
                                       again->setTag(7);
                                       n->runAction(again);
                                   })});
    first->setTag(7);
    n->runAction(first);
    director()->step(1.0f);
    EXPECT_EQ(runningInCallback, 0u);
    EXPECT_EQ(taggedInCallback, nullptr);
    ASSERT_NE(n->getActionByTag(7), nullptr);
    EXPECT_NE(n->getActionByTag(7), first.get());
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, CallbackInsideASequenceRunsInOrderWithTheSteps) {
    auto n = addNode();
    n->runAction(Sequence::create({CallFunc::create([&] { n->setPosition(50, 0); }), moveX(1, 10)}));
    director()->step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 55);
}

TEST_F(ActionTest, CallbackRemovesItsNode) {
    std::weak_ptr<Node> weak;
    int after = 0;
    {
        auto n = addNode();
        weak = n;
        Node* raw = n.get();
        n->runAction(Sequence::create({DelayTime::create(0.25f), CallFunc::create([raw] {
                                           raw->removeFromParent();
                                           raw->setPosition(3, 4);  // still alive here
                                       }),
                                       moveX(1, 10), CallFunc::create([&] { ++after; })}));
        n->runAction(RepeatForever::create(moveY(1, 1)));
    }
    director()->step(0.5f);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    director()->step(5.0f);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTest, RemoveSelfAtTheEndOfASequence) {
    std::weak_ptr<Node> weak;
    {
        auto n = addNode();
        weak = n;
        n->runAction(Sequence::create({moveX(0.5f, 10), RemoveSelf::create()}));
        n->runAction(ScaleTo::create(2, 3));
    }
    director()->step(0.25f);
    EXPECT_FALSE(weak.expired());
    director()->step(0.5f);
    EXPECT_TRUE(weak.expired());
    director()->step(1.0f);
}

TEST_F(ActionTest, CallbackStopsEveryActionOfItsNode) {
    auto n = addNode();
    int later = 0;
    n->runAction(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { n->stopAllActions(); }),
                                   moveX(1, 10), CallFunc::create([&] { ++later; })}));
    n->runAction(moveY(1, 100));
    director()->step(2.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(later, 0);
}

TEST_F(ActionTest, CallbackReplacesTheScene) {
    auto n = addNode();
    auto next = Scene::create();
    n->runAction(Sequence::create(
        {DelayTime::create(0.25f), CallFunc::create([&] { director()->replaceScene(next); })}));
    n->runAction(RepeatForever::create(moveX(1, 1)));
    director()->step(0.5f);
    EXPECT_EQ(director()->getRunningScene(), scene.get());
    director()->step(0.5f);
    EXPECT_EQ(director()->getRunningScene(), next.get());
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);  // the old scene was cleaned up
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.5f);
}

TEST_F(ActionTest, RemovedNodeActionsNeverStepAgain) {
    auto cleaned = addNode();
    auto detached = addNode();
    cleaned->runAction(moveX(1, 10));
    detached->runAction(moveX(1, 10));
    director()->step(0.25f);
    cleaned->removeFromParent();
    detached->removeFromParent(false);
    director()->step(0.25f);
    EXPECT_FLOAT_EQ(cleaned->getPositionX(), 2.5f);
    EXPECT_FLOAT_EQ(detached->getPositionX(), 2.5f);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(detached->getNumberOfRunningActions(), 1u);
    scene->addChild(detached);
    director()->step(0.25f);
    EXPECT_FLOAT_EQ(detached->getPositionX(), 5.0f);
}

TEST_F(ActionTest, ActionsOfANodeOffStageWaitForIt) {
    auto n = Node::create();
    n->runAction(moveX(1, 10));
    director()->step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    director()->step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 5);
}

TEST_F(ActionTest, PauseKeepsElapsedTime) {
    auto n = addNode();
    n->runAction(moveX(1, 100));
    director()->step(0.5f);
    n->pauseSchedulerAndActions();
    director()->step(5.0f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50);
    n->resumeSchedulerAndActions();
    director()->step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 75);
}

TEST_F(ActionTest, StopByTagAndByPointer) {
    auto n = addNode();
    auto a = moveX(1, 10);
    a->setTag(1);
    auto b = moveY(1, 10);
    n->runAction(a);
    Action* rawB = n->runAction(b);
    EXPECT_EQ(n->getActionByTag(1), a.get());
    n->stopActionByTag(1);
    EXPECT_EQ(n->getActionByTag(1), nullptr);
    n->stopAction(rawB);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    director()->step(1.0f);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

TEST_F(ActionTest, InstantActionsShowHideAndFade) {
    auto n = addNode();
    n->runAction(Sequence::create({Hide::create(), FadeTo::create(1, 55), Show::create()}));
    director()->step(0.0f);
    EXPECT_FALSE(n->isVisible());
    director()->step(0.5f);
    EXPECT_EQ(n->getOpacity(), 155);
    director()->step(0.5f);
    EXPECT_EQ(n->getOpacity(), 55);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionTest, TintAndRotate) {
    auto n = addNode();
    n->setRotation(350);
    n->runAction(Spawn::create({TintTo::create(1, 55, 155, 255), RotateTo::create(1, 10)}));
    director()->step(0.5f);
    EXPECT_EQ(n->getColor(), (Color3B{155, 205, 255}));
    EXPECT_FLOAT_EQ(n->getRotation(), 360);  // the short way round, through 360
    director()->step(0.5f);
    EXPECT_FLOAT_EQ(std::fmod(n->getRotation(), 360.0f), 10);
    n->runAction(RotateBy::create(1, -90));
    director()->step(1.0f);
    EXPECT_FLOAT_EQ(std::fmod(n->getRotation(), 360.0f), 280);
}

// --- Frame animation
// -----------------------------------------------------------------------------------------

class FrameNode : public Node, public FrameDisplay {
  public:
    void setDisplayFrame(SpriteFramePtr f) override {
        frame_ = std::move(f);
        shown.push_back(frame_ ? frame_->name : "-");
    }
    SpriteFramePtr displayFrame() const override { return frame_; }
    void setFlippedX(bool f) override { flipped_ = f; }
    bool isFlippedX() const override { return flipped_; }
    std::vector<std::string> shown;

  private:
    SpriteFramePtr frame_;
    bool flipped_ = false;
};

SpriteFramePtr frame(const char* name) {
    auto f = std::make_shared<SpriteFrame>();
    f->name = name;
    return f;
}

TEST_F(ActionTest, AnimateShowsEachFrameAndRestoresTheOriginal) {
    auto n = Node::make<FrameNode>();
    scene->addChild(n);
    n->setDisplayFrame(frame("orig"));
    auto anim = Animation::create({frame("a"), frame("b"), frame("c")}, 0.25f, 2);
    anim->restoreOriginalFrame = true;
    n->runAction(Sequence::create({Animate::create(anim), FlipX::create(true)}));
    director()->step(0.0f);
    director()->step(0.25f);
    director()->step(0.5f);  // the second loop begins
    director()->step(0.5f);
    EXPECT_FALSE(n->isFlippedX());
    director()->step(0.5f);
    EXPECT_EQ(n->shown, (std::vector<std::string>{"orig", "a", "b", "a", "c", "orig"}));
    EXPECT_TRUE(n->isFlippedX());
}

}  // namespace
