// Notification centre: delivery order and payloads, and observers changing while a post is delivered.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "engine/core/notification_center.h"
#include "engine_fixture.h"

using engine::NotificationCenter;

namespace {

class NotificationTest : public EngineTest {
  protected:
    void TearDown() override {
        for (const void* o :
             {static_cast<const void*>(&a), static_cast<const void*>(&b), static_cast<const void*>(&c)})
            nc()->removeAllObservers(o);
        EngineTest::TearDown();
    }
    static NotificationCenter* nc() { return NotificationCenter::getInstance(); }
    int a = 0, b = 0, c = 0;  // observer owners
    std::string seen;
};

TEST_F(NotificationTest, DeliversInRegistrationOrderWithThePayload) {
    nc()->addObserver(&b, "n", [&](const std::string& p) { seen += "b:" + p + " "; });
    nc()->addObserver(&a, "n", [&](const std::string& p) { seen += "a:" + p + " "; });
    nc()->addObserver(&c, "other", [&](const std::string&) { seen += "c "; });
    nc()->post("n", "JoyStick_attack");
    nc()->post("n");
    nc()->post("nobody");
    EXPECT_EQ(seen, "b:JoyStick_attack a:JoyStick_attack b: a: ");
    EXPECT_EQ(nc()->observerCount("n"), 2u);
}

TEST_F(NotificationTest, ObserverRemovingItselfDuringAPost) {
    nc()->addObserver(&a, "n", [&](const std::string&) {
        seen += "a ";
        nc()->removeObserver(&a, "n");
    });
    nc()->addObserver(&b, "n", [&](const std::string&) { seen += "b "; });
    nc()->post("n");
    nc()->post("n");
    EXPECT_EQ(seen, "a b b ");
    EXPECT_EQ(nc()->observerCount("n"), 1u);
}

TEST_F(NotificationTest, ObserverRemovedByAnEarlierOneIsNotCalled) {
    nc()->addObserver(&a, "n", [&](const std::string&) {
        seen += "a ";
        nc()->removeAllObservers(&b);
    });
    nc()->addObserver(&b, "n", [&](const std::string&) { seen += "b "; });
    nc()->addObserver(&c, "n", [&](const std::string&) { seen += "c "; });
    nc()->post("n");
    EXPECT_EQ(seen, "a c ");
}

TEST_F(NotificationTest, ObserverAddedDuringAPostHearsTheNextOne) {
    nc()->addObserver(&a, "n", [&](const std::string&) {
        seen += "a ";
        nc()->addObserver(&b, "n", [&](const std::string&) { seen += "b "; });
    });
    nc()->post("n");
    nc()->post("n");
    EXPECT_EQ(seen, "a a b ");
}

TEST_F(NotificationTest, NestedPostsAndRemovalInside) {
    nc()->addObserver(&a, "outer", [&](const std::string&) {
        seen += "outer ";
        nc()->post("inner", "x");
        nc()->removeObserver(&b, "inner");
        nc()->post("inner", "y");
    });
    nc()->addObserver(&b, "inner", [&](const std::string& p) { seen += "b" + p + " "; });
    nc()->addObserver(&c, "inner", [&](const std::string& p) { seen += "c" + p + " "; });
    nc()->post("outer");
    EXPECT_EQ(seen, "outer bx cx cy ");
}

TEST_F(NotificationTest, AddingTheSameOwnerAndNameTwiceKeepsOne) {
    nc()->addObserver(&a, "n", [&](const std::string&) { seen += "first "; });
    nc()->addObserver(&a, "n", [&](const std::string&) { seen += "second "; });
    nc()->post("n");
    EXPECT_EQ(seen, "first ");
}

TEST_F(NotificationTest, DestroyedNodeStopsObserving) {
    {
        auto n = engine::Node::create();
        engine::Node* raw = n.get();
        nc()->addObserver(raw, "n", [&, raw](const std::string&) { seen += raw->getName(); });
    }
    nc()->post("n");
    EXPECT_EQ(seen, "");
    EXPECT_EQ(nc()->observerCount("n"), 0u);
}

}  // namespace
