// Director: the frame's order, deferred scene changes and their lifecycle calls, scene changes from inside
// callbacks, tasks posted from other threads, the manual clock, drawing on and off, and the window mapping.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/layer.h"
#include "engine/core/node.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

std::vector<std::string>* lifecycleLog = nullptr;

template <typename Base>
class Logged : public Base {
  public:
    std::string tag;
    void onEnter() override {
        note("onEnter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("didFinish");
        Base::onEnterTransitionDidFinish();
    }
    void onExit() override {
        note("onExit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }

  private:
    void note(const char* what) {
        if (lifecycleLog) lifecycleLog->push_back(tag + "." + what);
    }
};

template <typename T>
std::shared_ptr<Logged<T>> logged(std::string tag) {
    auto n = Node::make<Logged<T>>();
    n->tag = std::move(tag);
    return n;
}

class DirectorTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        lifecycleLog = &log;
    }
    void TearDown() override {
        lifecycleLog = nullptr;
        EngineTest::TearDown();
    }
};

TEST_F(DirectorTest, ReplaceSceneWaitsForTheNextStepThenExitsTheOldBeforeEnteringTheNew) {
    auto first = logged<Scene>("A");
    first->addChild(logged<Node>("a1"));
    director()->replaceScene(first);
    EXPECT_EQ(director()->getRunningScene(), scene.get());
    EXPECT_TRUE(log.empty());
    director()->step(0);
    EXPECT_EQ(director()->getRunningScene(), first.get());
    EXPECT_EQ(log, (std::vector<std::string>{"A.onEnter", "a1.onEnter", "A.didFinish", "a1.didFinish"}));
    log.clear();

    auto second = logged<Scene>("B");
    director()->replaceScene(second);
    director()->step(0);
    EXPECT_EQ(log, (std::vector<std::string>{"A.onExit", "a1.onExit", "A.cleanup", "a1.cleanup", "B.onEnter",
                                             "B.didFinish"}));
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
}

TEST_F(DirectorTest, TheSceneChangeListenerHearsOfEachChangeOnceTheNewSceneHasEntered) {
    director()->setSceneChangeListener([this] { log.push_back("changed"); });
    director()->replaceScene(logged<Scene>("A"));
    director()->step(0);
    director()->step(0);  // no change in this step
    director()->replaceScene(logged<Scene>("B"));
    director()->step(0);
    EXPECT_EQ(log, (std::vector<std::string>{"A.onEnter", "A.didFinish", "changed", "A.onExit", "A.cleanup",
                                             "B.onEnter", "B.didFinish", "changed"}));
    log.clear();
    director()->reset();  // which drops the listener
    director()->replaceScene(logged<Scene>("C"));
    director()->step(0);
    EXPECT_EQ(log, (std::vector<std::string>{"B.onExit", "B.cleanup", "C.onEnter", "C.didFinish"}));
}

TEST_F(DirectorTest, FirstSceneStartsWithRunWithScene) {
    director()->reset();
    EXPECT_FALSE(director()->hasScene());
    auto s = logged<Scene>("S");
    director()->runWithScene(s);
    EXPECT_TRUE(director()->hasScene());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    director()->step(0);
    EXPECT_EQ(director()->getRunningScene(), s.get());
    EXPECT_EQ(log, (std::vector<std::string>{"S.onEnter", "S.didFinish"}));
}

TEST_F(DirectorTest, FrameRunsTasksSceneChangeTimersUpdatesThenActions) {
    struct Updater : Node {
        std::vector<std::string>* out = nullptr;
        void update(float) override { out->push_back("update"); }
    };
    auto next = Scene::create();
    auto u = Node::make<Updater>();
    u->out = &log;
    next->addChild(u);
    u->scheduleUpdate();
    u->schedule("timer", 0, [&](float) { log.push_back("timer"); });
    u->runAction(RepeatForever::create(
        Sequence::create({CallFunc::create([&] { log.push_back("action"); }), DelayTime::create(1)})));
    director()->post([&] {
        log.push_back("task");
        director()->replaceScene(next);
    });
    director()->step(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"task", "timer", "update", "action"}));
    EXPECT_EQ(director()->getRunningScene(), next.get());
}

TEST_F(DirectorTest, SceneReplacedFromItsOwnTimer) {
    auto next = Scene::create();
    int oldFires = 0;
    {
        auto n = Node::create();
        scene->addChild(n);
        n->schedule("t", 0.1f, [&](float) {
            ++oldFires;
            director()->replaceScene(next);
        });
    }
    std::weak_ptr<Scene> oldScene = scene;
    scene.reset();  // the director is now its only owner
    director()->step(0.15f);
    EXPECT_EQ(oldFires, 1);
    EXPECT_FALSE(oldScene.expired());  // still running until the next step
    director()->step(1.0f);
    EXPECT_EQ(oldFires, 1);  // exited and cleaned before timers ran
    EXPECT_TRUE(oldScene.expired());
    EXPECT_EQ(director()->getRunningScene(), next.get());
}

TEST_F(DirectorTest, SceneReplacedFromATouchHandler) {
    class Replacer : public Layer {
      public:
        std::shared_ptr<Scene> next;
        bool onTouchBegan(Touch*) override {
            Director::getInstance()->replaceScene(next);
            return true;
        }
    };
    auto next = Scene::create();
    auto l = Node::make<Replacer>();
    l->next = next;
    l->setTouchMode(Layer::TouchMode::Targeted);
    l->setTouchEnabled(true);
    scene->addChild(l);
    touches()->touchBegan(0, {1, 1});
    director()->step(0);
    EXPECT_EQ(director()->getRunningScene(), next.get());
    EXPECT_FALSE(touches()->hasHandler(l.get()));
    touches()->touchEnded(0, {1, 1});  // the claimer has gone: nothing happens
}

TEST_F(DirectorTest, TasksPostedFromOtherThreadsRunOnTheNextStep) {
    int counter = 0;  // touched only by the main thread
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) director()->post([&counter] { ++counter; });
        });
    }
    for (auto& t : workers) t.join();
    EXPECT_EQ(counter, 0);
    director()->step(0);
    EXPECT_EQ(counter, 2000);
}

TEST_F(DirectorTest, TaskPostedByATaskWaitsOneStep) {
    int runs = 0;
    director()->post([&] {
        ++runs;
        director()->post([&] { ++runs; });
    });
    director()->step(0);
    EXPECT_EQ(runs, 1);
    director()->step(0);
    EXPECT_EQ(runs, 2);
}

TEST_F(DirectorTest, StepAdvancesTheManualClock) {
    TimeVal before = clock->now();
    director()->step(1.5f);
    director()->step(0.25f);
    TimeVal after = clock->now();
    EXPECT_EQ(after.milliseconds() - before.milliseconds(), 1750);
    EXPECT_EQ(before.microseconds, 0);
    EXPECT_EQ(after.seconds, before.seconds + 1);
    EXPECT_EQ(after.microseconds, 750000);
}

TEST_F(DirectorTest, StoppedAnimationSkipsDrawingButKeepsTime) {
    struct Counting : Renderer {
        int frames = 0;
        size_t quads = 0;
        void render(const RenderQueue& q) override {
            ++frames;
            quads = q.quads.size();
        }
    } renderer;
    scene->addChild(ColorLayer::create({10, 20, 30, 255}));
    director()->setRenderer(&renderer);
    int fires = 0;
    auto n = addNode();
    n->schedule("t", 0, [&](float) { ++fires; });
    director()->step(0.1f);
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_EQ(renderer.quads, 1u);
    director()->stopAnimation();
    director()->step(0.1f);
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_EQ(fires, 2);
    director()->startAnimation();
    director()->step(0.1f);
    EXPECT_EQ(renderer.frames, 2);
    director()->setRenderer(nullptr);
}

TEST_F(DirectorTest, EndIsRequestedAndResetClearsIt) {
    EXPECT_FALSE(director()->isEndRequested());
    director()->end();
    EXPECT_TRUE(director()->isEndRequested());
    director()->reset();
    EXPECT_FALSE(director()->isEndRequested());
}

TEST_F(DirectorTest, DesignResolutionAndWindowMapping) {
    director()->setFrameSize({1280, 720});
    EXPECT_FALSE(director()->hasDesignResolution());
    EXPECT_EQ(director()->getWinSize(), Size(1280, 720));
    director()->setDesignResolutionSize({1136, 640});
    EXPECT_EQ(director()->getWinSize(), Size(1136, 640));
    // Exact fit: the window's corners map to the design area's corners, y flipped.
    EXPECT_EQ(director()->windowToDesign({0, 0}, {1280, 720}), Vec2(0, 640));
    EXPECT_EQ(director()->windowToDesign({1280, 720}, {1280, 720}), Vec2(1136, 0));
    EXPECT_EQ(director()->windowToDesign({640, 360}, {1280, 720}), Vec2(568, 320));
}

}  // namespace
