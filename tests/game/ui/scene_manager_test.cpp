// Overlay layering: each layer's z-order, and overlays stacking on the running scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/ui/scene_manager.h"

namespace {

// Each overlay layer is drawn over the screen's own layer (z-order 0) and over the layers below it; a value
// outside the layers sits level with the screen.
TEST(ZOrder, EachLayerIsOverTheScreenAndTheLayersBelow) {
    for (int layer = Child_money; layer <= Child_loading; ++layer) {
        EXPECT_GT(SceneManager::getZOrderByType(layer), 0) << "layer " << layer;
        if (layer > Child_money) {
            EXPECT_GT(SceneManager::getZOrderByType(layer), SceneManager::getZOrderByType(layer - 1))
                << "layer " << layer;
        }
    }
    for (int outside : {Child_money - 1, Child_loading + 1, 1000}) {
        EXPECT_EQ(SceneManager::getZOrderByType(outside), 0) << "layer " << outside;
    }
}

class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Clock::install(std::make_shared<engine::ManualClock>());
        scene = engine::Scene::create();
        screen = engine::Node::create();
        scene->addChild(screen);  // the screen's own layer, at z-order 0
        director()->runWithScene(scene);
        director()->step(0);
    }
    void TearDown() override {
        director()->reset();
        engine::Clock::install(nullptr);
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    engine::NodePtr overlay(int layer) {
        auto n = engine::Node::create();
        SceneManager::getInstance()->addToCurrentScene(n, layer);
        return n;
    }
    // Position of the node in the scene's drawing order.
    size_t drawIndex(const engine::NodePtr& n) const {
        const auto& order = scene->sortedChildren();
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] == n) return i;
        }
        return order.size();
    }
    std::shared_ptr<engine::Scene> scene;
    engine::NodePtr screen;
};

TEST_F(SceneManagerTest, OverlaysStackByLayerThenByArrival) {
    auto loading = overlay(Child_loading);
    auto popup1 = overlay(Child_popup);
    auto tip = overlay(Child_tips);
    auto panel = overlay(Child_panel);
    auto popup2 = overlay(Child_popup);
    EXPECT_EQ(panel->getParent(), scene.get());
    EXPECT_EQ(popup1->getZOrder(), 104);
    EXPECT_TRUE(popup1->isRunning());
    EXPECT_LT(drawIndex(screen), drawIndex(panel));
    EXPECT_LT(drawIndex(panel), drawIndex(tip));
    EXPECT_LT(drawIndex(tip), drawIndex(popup1));
    EXPECT_LT(drawIndex(popup1), drawIndex(popup2));  // the later pop-up is drawn over the first
    EXPECT_LT(drawIndex(popup2), drawIndex(loading));
    EXPECT_EQ(drawIndex(loading), scene->getChildrenCount() - 1);
}

TEST_F(SceneManagerTest, LayerOutsideTheRangeSitsLevelWithTheScreen) {
    auto odd = overlay(9);
    EXPECT_EQ(odd->getZOrder(), 0);
    EXPECT_EQ(drawIndex(odd), drawIndex(screen) + 1);  // above it only because it came later
    auto money = overlay(Child_money);
    EXPECT_GT(drawIndex(money), drawIndex(odd));
}

TEST_F(SceneManagerTest, OverlaysVanishWithTheirScene) {
    std::weak_ptr<engine::Node> popup = overlay(Child_popup);
    director()->replaceScene(engine::Scene::create());
    scene.reset();
    screen.reset();
    director()->step(0);
    EXPECT_TRUE(popup.expired());
}

TEST_F(SceneManagerTest, WithoutARunningSceneNothingIsAdded) {
    director()->reset();
    engine::Log::setSink([](const std::string&) {});
    auto n = overlay(Child_popup);
    engine::Log::setSink(nullptr);
    EXPECT_EQ(n->getParent(), nullptr);
}

}  // namespace
