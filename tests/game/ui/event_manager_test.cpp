// Tap targets attached by EventManager: the tap rectangle (scaled and shifted around the host's anchor), the
// listener on touch-down with a null argument, hidden hosts and containers, and whether the touch still
// reaches the handlers below.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "game/ui/event_manager.h"

using engine::Vec2;

namespace {
// A targeted handler below every tap node, counting the touches that reach it.
class Below : public engine::Layer {
  public:
    static std::shared_ptr<Below> create() { return make<Below>(); }
    bool init() override {
        setTouchMode(TouchMode::Targeted);
        setTouchPriority(10);
        setTouchEnabled(true);
        return Layer::init();
    }
    bool onTouchBegan(engine::Touch*) override {
        ++reached;
        return true;
    }
    int reached = 0;
};
}  // namespace

class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto scene = engine::Scene::create();
        below = Below::create();
        scene->addChild(below);
        container = engine::Node::create();
        container->setPosition(100, 100);
        scene->addChild(container);
        host = engine::Node::create();
        host->setContentSize({80, 40});
        host->setAnchorPoint({0.5f, 0.5f});
        host->setPosition(200, 100);  // window centre of the host: (300, 200)
        container->addChild(host);
        director()->runWithScene(scene);
        director()->step(0);
    }
    void TearDown() override { director()->reset(); }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // Attaches a tap node to the host and puts it on stage.
    void attach(bool swallows, Vec2 scale = {1, 1}, Vec2 offset = {}) {
        tapNode = EventManager::getInstance()->addEventListener(
            host.get(),
            [this](engine::Node* sender) {
                ++taps;
                senderWasNull = sender == nullptr;
            },
            swallows, scale, offset);
    }
    void tap(Vec2 p) {
        director()->getTouchDispatcher()->touchBegan(1, p);
        director()->getTouchDispatcher()->touchEnded(1, p);
    }

    std::shared_ptr<Below> below;
    engine::NodePtr container, host;
    std::shared_ptr<EventNode> tapNode;
    int taps = 0;
    bool senderWasNull = false;
};

TEST_F(EventManagerTest, TapInsideCallsTheListenerAtTouchDownWithNoSender) {
    attach(true);
    EXPECT_EQ(tapNode->getContentSize(), engine::Size(80, 40));
    director()->getTouchDispatcher()->touchBegan(1, {300, 200});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(senderWasNull);
    director()->getTouchDispatcher()->touchEnded(1, {300, 200});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(below->reached, 0);

    tap({345, 200});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(below->reached, 1);
}

TEST_F(EventManagerTest, ANonSwallowingTargetLetsTheHandlersBelowSeeTheTouch) {
    attach(false);
    tap({300, 200});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(below->reached, 1);
}

TEST_F(EventManagerTest, ScaleAndOffsetPlaceTheTapArea) {
    attach(true, {1.5f, 1.5f}, {10, -5});
    EXPECT_EQ(tapNode->getContentSize(), engine::Size(120, 60));
    // Centred on the host's anchor (300, 200) plus (10, -5): x 250 … 370, y 165 … 225.
    const struct {
        Vec2 at;
        bool inside;
    } cases[] = {{{252, 167}, true},  {{368, 223}, true},  {{248, 200}, false},
                 {{372, 200}, false}, {{310, 163}, false}, {{310, 227}, false}};
    for (const auto& c : cases) {
        const int before = taps;
        tap(c.at);
        EXPECT_EQ(taps - before, c.inside ? 1 : 0) << c.at.x << "," << c.at.y;
    }
}

TEST_F(EventManagerTest, AHiddenHostOrContainerRefusesTheTap) {
    attach(true);
    host->setVisible(false);
    tap({300, 200});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(below->reached, 1);

    host->setVisible(true);
    container->setVisible(false);
    tap({300, 200});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(below->reached, 2);

    container->setVisible(true);
    tap({300, 200});
    EXPECT_EQ(taps, 1);
}

TEST_F(EventManagerTest, AFingerSlidingOntoTheTargetDoesNothingAndOffStageNothingIsAsked) {
    attach(true);
    auto* touches = director()->getTouchDispatcher();
    touches->touchBegan(1, {20, 20});
    touches->touchMoved(1, {300, 200});
    touches->touchEnded(1, {300, 200});
    EXPECT_EQ(taps, 0);

    host->removeFromParent();
    tap({300, 200});
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(touches->hasHandler(tapNode.get()));
}
