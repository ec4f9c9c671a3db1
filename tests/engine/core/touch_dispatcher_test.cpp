// Touch dispatch: asking order, claims and swallowing, changes made during a dispatch, and layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/core/touch_dispatcher.h"
#include "engine_fixture.h"

using engine::StandardTouchHandler;
using engine::TargetedTouchHandler;
using engine::Touch;
using engine::TouchDispatcher;
using engine::Vec2;

namespace {

struct Reg {
    std::string name;
    bool targeted;
    int priority;
};

struct OrderCase {
    const char* name;
    std::vector<Reg> registrations;  // in registration order
    std::string expected;            // names asked on a began, in order, joined by spaces
};

class Order : public EngineTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(Order, TargetedFirstByPriorityLastRegisteredFirstThenStandard) {
    std::vector<std::string> owners;
    owners.reserve(GetParam().registrations.size());
    std::string asked;
    for (const Reg& r : GetParam().registrations) {
        owners.push_back(r.name);
        const void* owner = &owners.back();
        std::string name = r.name;
        if (r.targeted) {
            touches()->addTargeted(owner, r.priority, true, {[&asked, name](Touch&) {
                                       asked += name + " ";
                                       return false;
                                   }});
        } else {
            touches()->addStandard(owner, r.priority,
                                   {[&asked, name](const std::vector<Touch*>&) { asked += name + " "; }});
        }
    }
    touches()->touchBegan(0, {1, 1});
    touches()->touchEnded(0, {1, 1});
    EXPECT_EQ(asked, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Order,
    ::testing::Values(
        OrderCase{"ascending_priority", {{"a", true, 5}, {"b", true, -1}, {"c", true, 0}}, "b c a "},
        OrderCase{"equal_priority_last_registered_first",
                  {{"a", true, 0}, {"b", true, 0}, {"c", true, 0}},
                  "c b a "},
        OrderCase{
            "standard_after_targeted",
            {{"s1", false, -100}, {"t1", true, 100}, {"s2", false, -100}, {"s3", false, 5}, {"t2", true, 0}},
            "t2 t1 s2 s1 s3 "},
        OrderCase{"mixed",
                  {{"a", true, 0}, {"b", true, 0}, {"c", true, -1}, {"d", true, 5}, {"s", false, 0}},
                  "c b a d s "}),
    [](const auto& p) { return std::string(p.param.name); });

using TouchTest = EngineTest;

// A recording targeted handler.
struct Probe {
    std::string name;
    bool claims;
    std::string* log;
    TargetedTouchHandler handler() {
        return {[this](Touch& t) {
                    *log += name + ".began" + std::to_string(t.id) + " ";
                    return claims;
                },
                [this](Touch& t) { *log += name + ".moved" + std::to_string(t.id) + " "; },
                [this](Touch& t) { *log += name + ".ended" + std::to_string(t.id) + " "; },
                [this](Touch& t) { *log += name + ".cancelled" + std::to_string(t.id) + " "; }};
    }
};

StandardTouchHandler standardProbe(std::string* log) {
    auto rec = [log](const char* what) {
        return [log, what](const std::vector<Touch*>& ts) {
            *log += std::string("s.") + what;
            for (Touch* t : ts) *log += std::to_string(t->id);
            *log += " ";
        };
    };
    return {rec("began"), rec("moved"), rec("ended"), rec("cancelled")};
}

TEST_F(TouchTest, SwallowingClaimerHidesTheTouchFromEveryoneElse) {
    std::string seen;
    Probe low{"low", true, &seen}, high{"high", true, &seen};
    touches()->addTargeted(&low, 1, false, low.handler());
    touches()->addTargeted(&high, 0, true, high.handler());
    touches()->addStandard(&seen, 0, standardProbe(&seen));
    touches()->touchBegan(0, {1, 1});
    touches()->touchMoved(0, {2, 2});
    touches()->touchEnded(0, {2, 2});
    EXPECT_EQ(seen, "high.began0 high.moved0 high.ended0 ");
    EXPECT_EQ(touches()->activeTouchCount(), 0u);
}

TEST_F(TouchTest, NonSwallowingClaimerSharesTheTouch) {
    std::string seen;
    Probe a{"a", true, &seen}, b{"b", false, &seen};
    touches()->addTargeted(&b, 1, true, b.handler());
    touches()->addTargeted(&a, 0, false, a.handler());
    touches()->addStandard(&seen, 0, standardProbe(&seen));
    touches()->touchBegan(0, {1, 1});
    touches()->touchMoved(0, {2, 2});
    touches()->touchEnded(0, {3, 3});
    // b did not claim, so it hears nothing after began; the standard handler hears everything.
    EXPECT_EQ(seen, "a.began0 b.began0 s.began0 a.moved0 s.moved0 a.ended0 s.ended0 ");
}

TEST_F(TouchTest, MultiTouchClaimsOnlyWhatEachHandlerTakes) {
    std::string seen;
    TargetedTouchHandler evenOnly{[&](Touch& t) {
                                      seen += "t.began" + std::to_string(t.id) + " ";
                                      return t.id % 2 == 0;
                                  },
                                  {},
                                  [&](Touch& t) { seen += "t.ended" + std::to_string(t.id) + " "; },
                                  {}};
    touches()->addTargeted(&evenOnly, 0, true, evenOnly);
    touches()->addStandard(&seen, 0, standardProbe(&seen));
    touches()->dispatch(TouchDispatcher::Phase::Began, {{0, {0, 0}}, {1, {5, 5}}});
    touches()->dispatch(TouchDispatcher::Phase::Ended, {{0, {0, 0}}, {1, {5, 5}}});
    EXPECT_EQ(seen, "t.began0 t.began1 s.began1 t.ended0 s.ended1 ");
}

TEST_F(TouchTest, TouchLocationsTrackTheMove) {
    Touch seen;
    touches()->addTargeted(&seen, 0, true,
                           {[](Touch&) { return true; }, [&](Touch& t) { seen = t; }, {}, {}});
    touches()->touchBegan(3, {10, 10});
    touches()->touchMoved(3, {14, 13});
    EXPECT_EQ(seen.id, 3);
    EXPECT_EQ(seen.getStartLocation(), Vec2(10, 10));
    EXPECT_EQ(seen.getPreviousLocation(), Vec2(10, 10));
    EXPECT_EQ(seen.getLocation(), Vec2(14, 13));
    EXPECT_EQ(seen.getDelta(), Vec2(4, 3));
}

TEST_F(TouchTest, HandlerRemovingItselfDoesNotDisturbTheOthers) {
    std::string seen;
    Probe a{"a", false, &seen}, c{"c", false, &seen};
    int self = 0;
    touches()->addTargeted(&a, 0, false, a.handler());
    touches()->addTargeted(&self, 0, false, {[&](Touch&) {
        seen += "self ";
        touches()->remove(&self);
        return false;
    }});
    touches()->addTargeted(&c, 0, false, c.handler());
    touches()->touchBegan(0, {0, 0});
    touches()->touchEnded(0, {0, 0});
    touches()->touchBegan(0, {0, 0});
    EXPECT_EQ(seen, "c.began0 self a.began0 c.began0 a.began0 ");
    EXPECT_FALSE(touches()->hasHandler(&self));
}

TEST_F(TouchTest, HandlerRemovedByAnEarlierOneIsNotAsked) {
    std::string seen;
    Probe victim{"victim", true, &seen};
    int killer = 0;
    touches()->addTargeted(&victim, 1, true, victim.handler());
    touches()->addTargeted(&killer, 0, false, {[&](Touch&) {
        seen += "killer ";
        touches()->remove(&victim);
        return false;
    }});
    touches()->touchBegan(0, {0, 0});
    EXPECT_EQ(seen, "killer ");
}

TEST_F(TouchTest, HandlerAddedDuringADispatchIsAskedFromTheNextOne) {
    std::string seen;
    Probe late{"late", false, &seen};
    int adder = 0;
    touches()->addTargeted(&adder, 0, false, {[&](Touch&) {
        seen += "adder ";
        if (!touches()->hasHandler(&late)) touches()->addTargeted(&late, -5, false, late.handler());
        return false;
    }});
    touches()->touchBegan(0, {0, 0});
    touches()->touchEnded(0, {0, 0});
    touches()->touchBegan(1, {0, 0});
    EXPECT_EQ(seen, "adder late.began1 adder ");
}

TEST_F(TouchTest, SwallowedTouchStaysHiddenAfterItsClaimerGoes) {
    std::string seen;
    Probe claimer{"claimer", true, &seen};
    touches()->addTargeted(&claimer, 0, true, claimer.handler());
    touches()->addStandard(&seen, 0, standardProbe(&seen));
    touches()->touchBegan(0, {0, 0});
    touches()->remove(&claimer);
    touches()->touchMoved(0, {1, 1});
    touches()->touchEnded(0, {1, 1});
    touches()->touchBegan(1, {0, 0});
    EXPECT_EQ(seen, "claimer.began0 s.began1 ");
}

TEST_F(TouchTest, PriorityChangeReordersTheHandlers) {
    std::string seen;
    Probe a{"a", false, &seen}, b{"b", false, &seen};
    touches()->addTargeted(&a, 0, false, a.handler());
    touches()->addTargeted(&b, 1, false, b.handler());
    touches()->setPriority(&b, -1);
    touches()->touchBegan(0, {0, 0});
    EXPECT_EQ(seen, "b.began0 a.began0 ");
}

TEST_F(TouchTest, MoveOfAnUnknownTouchIsIgnored) {
    std::string seen;
    touches()->addStandard(&seen, 0, standardProbe(&seen));
    touches()->touchMoved(9, {0, 0});
    touches()->touchEnded(9, {0, 0});
    EXPECT_EQ(seen, "");
}

// --- Layers
// --------------------------------------------------------------------------------------------------

class TapLayer : public engine::Layer {
  public:
    std::string* seen = nullptr;
    std::string name;
    bool removeSelf = false;
    bool onTouchBegan(Touch*) override {
        *seen += name + " ";
        if (removeSelf) {
            removeFromParent();
            setPosition(1, 1);  // still alive until the handler returns
        }
        return true;
    }
};

std::shared_ptr<TapLayer> tapLayer(std::string* seen, std::string name, int priority) {
    auto l = engine::Node::make<TapLayer>();
    l->seen = seen;
    l->name = std::move(name);
    l->setTouchMode(engine::Layer::TouchMode::Targeted);
    l->setSwallowsTouches(true);
    l->setTouchPriority(priority);
    l->setTouchEnabled(true);
    return l;
}

TEST_F(TouchTest, LayerRegistersOnEnterBeforeItsChildrenAndLeavesOnExit) {
    std::string seen;
    auto panel = tapLayer(&seen, "panel", 0);
    auto button = tapLayer(&seen, "button", 0);
    panel->addChild(button);
    EXPECT_FALSE(touches()->hasHandler(panel.get()));
    scene->addChild(panel);
    EXPECT_TRUE(touches()->hasHandler(panel.get()));
    touches()->touchBegan(0, {5, 5});
    touches()->touchEnded(0, {5, 5});
    EXPECT_EQ(seen, "button ");  // the child registered later, so it is asked first, and swallows
    panel->removeFromParent();
    EXPECT_FALSE(touches()->hasHandler(panel.get()));
    EXPECT_FALSE(touches()->hasHandler(button.get()));
}

TEST_F(TouchTest, LayerRemovesItselfFromItsOwnTouchHandler) {
    std::string seen;
    std::weak_ptr<TapLayer> weak;
    {
        auto l = tapLayer(&seen, "popup", 0);
        l->removeSelf = true;
        weak = l;
        scene->addChild(l);
    }
    touches()->touchBegan(0, {5, 5});
    EXPECT_TRUE(weak.expired());
    touches()->touchEnded(0, {5, 5});
    touches()->touchBegan(1, {5, 5});
    EXPECT_EQ(seen, "popup ");
}

TEST_F(TouchTest, DisablingTouchWhileOnStageUnregisters) {
    std::string seen;
    auto l = tapLayer(&seen, "l", 0);
    scene->addChild(l);
    l->setTouchEnabled(false);
    touches()->touchBegan(0, {5, 5});
    EXPECT_EQ(seen, "");
    l->setTouchEnabled(true);
    touches()->touchBegan(1, {5, 5});
    EXPECT_EQ(seen, "l ");
}

}  // namespace
