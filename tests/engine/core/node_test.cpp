// Nodes: drawing order, transforms and conversions, bounding boxes, child bookkeeping and lifecycle, and the
// log, clock and geometry helpers they rest on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/geometry.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

// Draws one quad with the node's displayed colour, its red channel replaced by the node's id.
class Marker : public Node {
  public:
    uint8_t id = 0;
    void draw(DrawContext& ctx) override {
        Quad q;
        q.v[0].color = displayedColor(ctx);
        q.v[0].color.r = id;
        q.v[0].pos = ctx.transform.apply({0, 0});
        ctx.queue.quads.push_back(q);
    }
};

std::shared_ptr<Marker> marker(uint8_t id) {
    auto m = Node::make<Marker>();
    m->id = id;
    return m;
}

std::string drawOrder(Node& root) {
    RenderQueue q;
    DrawContext ctx{q, AffineTransform::identity(), 1.0f};
    root.visit(ctx);
    std::string out;
    for (const Quad& quad : q.quads) out += std::to_string(quad.v[0].color.r) + " ";
    return out;
}

using NodeTest = EngineTest;

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrivalNegativeBehindTheParent) {
    auto root = marker(0);
    root->addChild(marker(1), 5);
    root->addChild(marker(2), -1);
    root->addChild(marker(3), 0);
    root->addChild(marker(4), 5);
    root->addChild(marker(5), -1);
    EXPECT_EQ(drawOrder(*root), "2 5 0 3 1 4 ");
    root->reorderChild(root->getChildren()[0].get(), 5);  // reordering counts as arriving anew
    EXPECT_EQ(drawOrder(*root), "2 5 0 3 4 1 ");
    root->getChildren()[1]->setVisible(false);
    EXPECT_EQ(drawOrder(*root), "5 0 3 4 1 ");
}

TEST_F(NodeTest, TransformsAndConversions) {
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise on screen
    parent->addChild(child);

    // The child's anchor sits at its position in the parent.
    Vec2 anchorWorld = child->convertToWorldSpace({5, 10});
    EXPECT_NEAR(anchorWorld.x, 120, 1e-4);
    EXPECT_NEAR(anchorWorld.y, 50, 1e-4);
    // A point to the right of the anchor turns to below it (clockwise) and is scaled by the parent.
    Vec2 right = child->convertToWorldSpace({6, 10});
    EXPECT_NEAR(right.x, 120, 1e-4);
    EXPECT_NEAR(right.y, 48, 1e-4);
    Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 6, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);

    // Rotated a quarter turn, the 10 × 20 box lies as 20 × 10 around the anchor.
    Rect box = child->boundingBox();
    EXPECT_NEAR(box.minX(), 0, 1e-4);
    EXPECT_NEAR(box.maxX(), 20, 1e-4);
    EXPECT_NEAR(box.minY(), -5, 1e-4);
    EXPECT_NEAR(box.maxY(), 5, 1e-4);
}

TEST_F(NodeTest, OrbitAngleSquashesHorizontally) {
    auto n = Node::create();
    n->setContentSize({10, 10});
    n->setOrbitAngle(60);
    Rect box = n->boundingBox();
    EXPECT_NEAR(box.size.width, 5, 1e-4);
    EXPECT_NEAR(box.size.height, 10, 1e-4);
}

TEST_F(NodeTest, CascadingOpacityMultipliesDownTheTree) {
    auto root = marker(1);
    root->setOpacity(128);
    auto kid = marker(2);
    kid->setOpacity(128);
    root->addChild(kid);
    auto alphas = [&] {
        RenderQueue q;
        DrawContext ctx{q, AffineTransform::identity(), 1.0f};
        root->visit(ctx);
        return std::to_string(q.quads.at(0).v[0].color.a) + " " + std::to_string(q.quads.at(1).v[0].color.a);
    };
    EXPECT_EQ(alphas(), "128 128");
    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(alphas(), "128 64");
}

TEST_F(NodeTest, TagsAndChildBookkeeping) {
    auto root = addNode();
    auto a = Node::create();
    root->addChild(a, 3, 42);
    EXPECT_EQ(root->getChildByTag(42), a.get());
    EXPECT_EQ(a->getZOrder(), 3);
    EXPECT_EQ(a->getParent(), root.get());
    EXPECT_TRUE(a->isRunning());
    auto other = Node::create();
    other->addChild(a);  // already has a parent: refused
    EXPECT_EQ(a->getParent(), root.get());
    root->removeChildByTag(42);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_FALSE(a->isRunning());
}

TEST_F(NodeTest, RemoveAllChildrenExitsAndCleansEveryChild) {
    auto root = addNode();
    int fires = 0;
    std::vector<NodePtr> kids;
    for (int i = 0; i < 3; ++i) {
        auto k = Node::create();
        k->schedule("t", 0.1f, [&](float) { ++fires; });
        root->addChild(k);
        kids.push_back(k);
    }
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
    for (auto& k : kids) {
        EXPECT_EQ(k->getParent(), nullptr);
        EXPECT_FALSE(k->isRunning());
        EXPECT_FALSE(k->isScheduled("t"));
    }
    director()->step(1.0f);
    EXPECT_EQ(fires, 0);
    EXPECT_TRUE(drawOrder(*root).empty());
}

TEST_F(NodeTest, ChildAddedWhileAnotherLeavesStays) {
    class Spawner : public Node {
      public:
        Node* home = nullptr;
        void onExit() override {
            Node::onExit();
            home->addChild(Node::create());
        }
    };
    auto root = addNode();
    auto s = Node::make<Spawner>();
    s->home = root.get();
    root->addChild(s);
    root->removeAllChildren();
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren()[0]->getParent(), root.get());
}

TEST_F(NodeTest, DumpTreeListsTheSubtree) {
    auto root = Layer::create();
    auto kid = Node::create();
    kid->setName("kid");
    kid->setPosition(1, 2);
    root->addChild(kid, 4);
    std::string out;
    root->dumpTree(out);
    EXPECT_EQ(out, "Layer pos=(0.0,0.0) z=0 visible\n  Node pos=(1.0,2.0) z=4 visible name=kid\n");
}

// --- Log, clock, geometry
// ------------------------------------------------------------------------------------

TEST(Log, SinkReceivesFormattedLines) {
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    ENGINE_LOG("a=%d b=%s", 7, "x");
    Log::write("%.2f", 1.5);
    Log::setSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"a=7 b=x", "1.50"}));
}

TEST(ClockTest, ManualClockAdvancesAndSets) {
    ManualClock c({100, 999999});
    c.advance(0.000001);
    EXPECT_EQ(c.now().seconds, 101);
    EXPECT_EQ(c.now().microseconds, 0);
    c.advance(-5);  // never backwards
    EXPECT_EQ(c.now().seconds, 101);
    c.setMilliseconds(1234567);
    EXPECT_EQ(c.now().seconds, 1234);
    EXPECT_EQ(c.now().microseconds, 567000);
    EXPECT_EQ(c.now().milliseconds(), 1234567);
}

// Reads inside one step drift forward (so clock-seeded draws differ), stop short of the next step, and
// restart at every advance; the clock still never runs backwards across steps.
TEST(ClockTest, ReadStepDriftsWithinAStepOnly) {
    ManualClock c({10, 999990});
    c.setReadStep(4);
    EXPECT_EQ(c.now().microseconds, 999990);  // still until it first moves
    c.advance(0.00002);                       // a 20 µs step
    std::vector<int64_t> reads;
    for (int i = 0; i < 8; ++i) {
        TimeVal t = c.now();
        reads.push_back(t.seconds * 1000000 + t.microseconds);
    }
    EXPECT_EQ(reads.front(), 11 * 1000000 + 10);
    for (size_t i = 1; i < reads.size(); ++i) EXPECT_GE(reads[i], reads[i - 1]);
    EXPECT_EQ(reads.back(), 11 * 1000000 + 10 + 19);  // capped one microsecond before the next step
    c.advance(0.00002);
    EXPECT_EQ(c.now().microseconds, 30);
    EXPECT_EQ(c.now().microseconds, 34);
}

TEST(ClockTest, InstalledClockIsTheCurrentOne) {
    auto manual = std::make_shared<ManualClock>(TimeVal{5, 6});
    Clock::install(manual);
    EXPECT_EQ(Clock::current().now().seconds, 5);
    Clock::install(nullptr);
    EXPECT_GT(Clock::current().now().seconds, 1600000000);
}

TEST(Geometry, RectContainsItsBorderAndIntersects) {
    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.containsPoint({10, 5}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 5, 1, 1)));
    EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 1, 1)));
    AffineTransform t{2, 0, 0, 3, 1, 1};
    AffineTransform inv = t.inverted();
    Vec2 p = inv.apply(t.apply({4, 5}));
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.y, 5);
}

}  // namespace
