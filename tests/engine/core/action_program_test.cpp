// Flat action chains: for a table of chains, a node run by the action manager (which steps the flat form)
// ends every step with exactly the values of a node whose action tree steps itself; chains with callbacks
// have no flat form.
#include "engine/core/action_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/node.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

struct ChainCase {
    const char* name;
    std::function<ActionPtr()> make;
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

// The bench's chain, each tween kind, composites nested in one another, eases, zero-length parts.
const ChainCase kChains[] = {
    {"forever_sequence_of_tweens",
     [] {
         return RepeatForever::create(Sequence::create(
             {MoveBy::create(0.25f, {10, 0}), ScaleTo::create(0.25f, 1.5f), FadeTo::create(0.25f, 100),
              MoveBy::create(0.25f, {-10, 0}), ScaleTo::create(0.25f, 1.0f), FadeTo::create(0.25f, 255)}));
     }},
    {"sequence_of_every_tween",
     [] {
         return Sequence::create({MoveTo::create(0.4f, {50, -20}), DelayTime::create(0.3f),
                                  RotateTo::create(0.5f, -90), TintTo::create(0.7f, 10, 200, 30),
                                  RotateBy::create(0.3f, 400), ScaleTo::create(0.2f, 0.5f, 3.0f)});
     }},
    {"rotate_to_the_short_way_round",
     [] {
         return Sequence::create({RotateTo::create(0.5f, 250), RotateTo::create(0.5f, -170)});
     }},
    {"repeat_of_sequence",
     [] {
         return Repeat::create(Sequence::create({ScaleBy::create(0.3f, 1.2f), RotateBy::create(0.2f, 45)}),
                               3);
     }},
    {"eases",
     [] {
         return Sequence::create({EaseIn::create(MoveBy::create(1.0f, {30, 40}), 2.0f),
                                  EaseOut::create(ScaleTo::create(0.6f, 2.5f), 3.0f),
                                  EaseInOut::create(FadeTo::create(0.9f, 20), 2.0f)});
     }},
    {"forever_repeat_of_eased_orbit",
     [] {
         return RepeatForever::create(
             Repeat::create(Sequence::create({EaseInOut::create(MoveBy::create(0.35f, {7, -3}), 1.5f),
                                              OrbitCamera::create(0.45f, 1, 0, 0, 180)}),
                            2));
     }},
    {"nested_sequences",
     [] {
         return Sequence::create(
             {Sequence::create({MoveBy::create(0.1f, {1, 0}), MoveBy::create(0.2f, {0, 1})}),
              Repeat::create(ScaleBy::create(0.15f, 1.1f), 4),
              Sequence::create({DelayTime::create(0.05f), FadeTo::create(0.3f, 0)})});
     }},
    {"zero_length_parts",
     [] {
         return Sequence::create({MoveBy::create(0, {5, 0}), ScaleTo::create(0.5f, 2.0f),
                                  DelayTime::create(0), Repeat::create(MoveBy::create(0.5f, {1, 1}), 0)});
     }},
    {"forever_of_zero_length",
     [] {
         return RepeatForever::create(MoveBy::create(0, {1, 0}));
     }},
};

// Frames, then long steps that cross several parts at once.
std::vector<float> stepsToRun() {
    std::vector<float> dts(150, 1.0f / 60.0f);
    dts.insert(dts.end(), {0.7f, 2.5f, 0.013f, 0.0f, 10.0f, 1.0f / 60.0f});
    return dts;
}

void prepare(Node& n) {
    n.setPosition(3, 4);
    n.setScaleX(2);
    n.setScaleY(0.75f);
    n.setRotation(370);
    n.setOpacity(200);
    n.setColor({90, 120, 250});
}

void expectSame(const Node& flat, const Node& tree) {
    EXPECT_EQ(flat.getPositionX(), tree.getPositionX());
    EXPECT_EQ(flat.getPositionY(), tree.getPositionY());
    EXPECT_EQ(flat.getScaleX(), tree.getScaleX());
    EXPECT_EQ(flat.getScaleY(), tree.getScaleY());
    EXPECT_EQ(flat.getRotation(), tree.getRotation());
    EXPECT_EQ(flat.getOrbitAngle(), tree.getOrbitAngle());
    EXPECT_EQ(flat.getOpacity(), tree.getOpacity());
    EXPECT_EQ(flat.getColor(), tree.getColor());
}

class FlatChain : public EngineTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(FlatChain, AgreesWithTheTreeSteppingItself) {
    ASSERT_FALSE(ActionProgram::compile(*GetParam().make()).empty());
    auto flat = addNode();
    auto tree = Node::create();  // off stage: only its own action touches it
    prepare(*flat);
    prepare(*tree);
    flat->runAction(GetParam().make());
    ActionPtr action = GetParam().make();
    action->startWithTarget(tree.get());
    bool treeDone = false;
    int step = 0;
    for (float dt : stepsToRun()) {
        director()->step(dt);
        if (!treeDone) {
            action->step(dt);
            treeDone = action->isDone();
        }
        SCOPED_TRACE(::testing::Message() << "step " << step++ << " of " << dt);
        expectSame(*flat, *tree);
        EXPECT_EQ(flat->getNumberOfRunningActions(), treeDone ? 0u : 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, FlatChain, ::testing::ValuesIn(kChains),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ActionProgramTest, ChainsWithCallbacksOrFramesStepThemselves) {
    EXPECT_TRUE(
        ActionProgram::compile(*Sequence::create({MoveBy::create(1, {1, 0}), CallFunc::create([] {})}))
            .empty());
    EXPECT_TRUE(
        ActionProgram::compile(*RepeatForever::create(Spawn::create({MoveBy::create(1, {1, 0})}))).empty());
    EXPECT_TRUE(ActionProgram::compile(*RemoveSelf::create()).empty());
}

using FlatChainManagerTest = EngineTest;

// A flat chain still stands for its action object: found by tag, paused with its node, stopped by pointer.
TEST_F(FlatChainManagerTest, TagPauseAndStopApplyToFlatChains) {
    auto n = addNode();
    Action* a = n->runAction(RepeatForever::create(MoveBy::create(1.0f, {60, 0})));
    a->setTag(7);
    EXPECT_EQ(n->getActionByTag(7), a);
    EXPECT_EQ(a->getTarget(), n.get());
    director()->step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    n->pauseSchedulerAndActions();
    director()->step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    n->resumeSchedulerAndActions();
    director()->step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 45);
    n->stopAction(a);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    director()->step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 45);
}

// The manager keeps the clock of a chain running alone beside its node; that time carries over when the
// node gets a second action (the chain then steps with the others), when that one ends, and across a pause.
TEST_F(FlatChainManagerTest, AChainKeepsItsTimeWhenItsNodeIsCrowdedOrPaused) {
    auto flat = addNode();
    auto tree = Node::create();
    prepare(*flat);
    prepare(*tree);
    flat->runAction(kChains[0].make());
    ActionPtr action = kChains[0].make();
    action->startWithTarget(tree.get());
    ActionPtr second;  // the tree's copy of the node's second action, a turn
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 150; ++frame) {
        if (frame == 20 || frame == 100) {
            flat->runAction(RotateBy::create(0.2f, 90));
            second = RotateBy::create(0.2f, 90);
            second->startWithTarget(tree.get());
        }
        if (frame == 60) flat->pauseSchedulerAndActions();
        if (frame == 70) flat->resumeSchedulerAndActions();
        bool paused = frame >= 60 && frame < 70;
        director()->step(dt);
        if (!paused) {
            action->step(dt);
            if (second && !second->isDone()) second->step(dt);
        }
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        expectSame(*flat, *tree);
        EXPECT_EQ(flat->getNumberOfRunningActions(), second && !second->isDone() ? 2u : 1u);
    }
}

}  // namespace
