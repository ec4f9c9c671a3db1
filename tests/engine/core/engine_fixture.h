// A headless engine for each test: a fresh running scene, a manual clock, and everything reset afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        engine::Clock::install(clock);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->step(0);
        ASSERT_EQ(director()->getRunningScene(), scene.get());
    }
    void TearDown() override {
        director()->reset();
        scene.reset();
        engine::Clock::install(nullptr);
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::Scheduler* scheduler() { return director()->getScheduler(); }
    static engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    // Steps the director count times by dt.
    static void steps(int count, float dt) {
        for (int i = 0; i < count; ++i) director()->step(dt);
    }
    // A node added to the running scene.
    engine::NodePtr addNode() {
        auto n = engine::Node::create();
        scene->addChild(n);
        return n;
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::Scene> scene;
    std::vector<std::string> log;  // what the callbacks saw, in order
};
