// A headless stage for the dialog, tip, frame-widget and loading-screen tests: the baked assets as resource
// root (with an optional fixture folder searched first), a fresh writable directory, a manual clock, a
// running scene at the design size 1136 × 640, touches injected through the dispatcher, and helpers to find
// overlays.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/input_listener.h"
#include "engine/core/scene.h"
#include "engine/resources/file_system.h"
#include "tests/game/data/data_test_support.h"
#include "tests/wait_until.h"

class ScreenTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        testsupport::useRoots(std::string(TESSARIND_ASSETS_DIR) + "/", temp.path());
        clock = std::make_shared<engine::ManualClock>();
        engine::Clock::install(clock);
        director()->setDesignResolutionSize({1136, 640});
        scene = newScene();
    }

    void TearDown() override {
        director()->reset();
        engine::Clock::install(nullptr);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // A fresh scene made the running one and put on stage.
    static std::shared_ptr<engine::Scene> newScene() {
        auto s = engine::Scene::create();
        if (director()->getRunningScene()) {
            director()->replaceScene(s);
        } else {
            director()->runWithScene(s);
        }
        director()->step(0);
        return s;
    }

    // A key pressed as the desktop host delivers it.
    static void pressKey(engine::Key key, bool repeat = false) {
        engine::InputEvent ev;
        ev.type = engine::InputEvent::Type::KeyDown;
        ev.key = key;
        ev.repeat = repeat;
        director()->getInputDispatcher()->dispatch(ev);
    }

    // Steps the director through the given game time.
    static void run(float seconds) {
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) director()->step(kFrame);
    }

    // Steps until done() holds, for at most the given wall-clock time (work on the loader thread).
    static bool stepUntil(const std::function<bool()>& done, double wallSeconds = 10) {
        return testsupport::waitUntil(done, std::chrono::duration<double>(wallSeconds),
                                      [] { director()->step(kFrame); });
    }

    // A tap (down and up) at a point of the window.
    static void tap(engine::Vec2 p) {
        director()->getTouchDispatcher()->touchBegan(0, p);
        director()->getTouchDispatcher()->touchEnded(0, p);
    }

    // Where a node's centre lies in the window.
    static engine::Vec2 centreOf(const engine::Node* node) {
        engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    // The running scene's children of type T, in drawing order.
    template <typename T>
    static std::vector<T*> overlays() {
        std::vector<T*> found;
        for (const auto& child : director()->getRunningScene()->sortedChildren()) {
            if (auto* t = dynamic_cast<T*>(child.get())) found.push_back(t);
        }
        return found;
    }

    // A folder searched before the baked assets, for fixture tables and images.
    std::string fixtureFolder() {
        std::string dir = temp.path() + "fixture/";
        std::filesystem::create_directories(dir);
        engine::FileSystem::getInstance()->addSearchPath(dir);
        return dir;
    }

    testsupport::TempDir temp;
    testsupport::LogCapture logs;
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::Scene> scene;
};
