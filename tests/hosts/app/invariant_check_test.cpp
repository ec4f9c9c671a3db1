// The soak's in-process checks: a soldier left in the soldier list after it left the stage, negative gold and
// an overfull treasure bowl are each reported in one line and fail the run; the checks run once a game minute
// and log the running scene's node count.
#include "hosts/app/invariant_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/record/sql_manager.h"
#include "tests/game/rules/fight_test_support.h"

using testsupport::LogCapture;

namespace {

class InvariantCheckTest : public FightTest {
  protected:
    static void clearField() {
        for (const NPCPtr& npc : npcs()->getAllNpc()) npc->removeFromParent();
        npcs()->removeAllNpc();
    }
};

TEST_F(InvariantCheckTest, EachBrokenInvariantIsReportedInOneLine) {
    struct Case {
        const char* what;
        std::function<void(NPC* first)> breakIt;
        const char* line;  // what the broken line says; null when nothing is broken
    };
    const engine::NodePtr loose = engine::Node::create();  // never added to the scene
    const Case cases[] = {
        {"nothing broken", [](NPC*) {}, nullptr},
        {"a soldier removed from the stage but left in the list",
         [](NPC* first) { first->removeFromParent(); },
         "1 of 2 soldiers in the soldier list are not on stage in the running scene (first: soldier 10001, "
         "no "
         "parent)"},
        {"a soldier under a node that is off the stage",
         [&loose](NPC* first) {
             engine::NodePtr keep = first->shared_from_this();
             first->removeFromParent();
             loose->addChild(keep);
         },
         "1 of 2 soldiers in the soldier list are not on stage in the running scene (first: soldier 10001, "
         "not "
         "running)"},
        {"gold below zero", [](NPC*) { user()->setCurrentMoney(-5); }, "gold -5 is below 0"},
        {"a bowl above its capacity",
         [](NPC*) {
             // The record holds more than the bowl's capacity (300 in the fixture tables).
             SQLManager::getInstance()->save("potGold", 400);
             user()->reloadData();
         },
         "the treasure bowl holds 400, above its capacity 300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearField();
        user()->setCurrentMoney(100);
        user()->setPotGold(0);
        NPC* first = placeNpc(10001, {0, -130});
        placeNpc(10001, {100, -130});
        c.breakIt(first);
        LogCapture log;
        InvariantCheck check;
        EXPECT_EQ(check.checkNow(60), c.line ? 1 : 0);
        EXPECT_EQ(check.failed(), c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(log.count(std::string("invariant broken at 60 s: ") + c.line), 1u);
        }
        EXPECT_EQ(log.count("invariant broken"), c.line ? 1u : 0u);
        EXPECT_EQ(log.count("invariants at 60 s: "), 1u);
    }
}

TEST_F(InvariantCheckTest, ChecksRunOnceAGameMinuteAndLogTheSceneNodeCount) {
    placeNpc(10001, {0, -130});
    placeNpc(10001, {100, -130});
    std::string tree;
    director()->getRunningScene()->dumpTree(tree);  // one line a node
    const long nodes = std::count(tree.begin(), tree.end(), '\n');
    LogCapture log;
    InvariantCheck check;
    for (int frame = 1; frame <= 150 * 60; ++frame) check.afterFrame(frame / 60.0);
    EXPECT_EQ(log.count("invariants at"), 2u);
    EXPECT_EQ(log.count("invariants at 60 s: " + std::to_string(nodes) + " nodes, 2 soldiers, gold "), 1u);
    EXPECT_EQ(log.count("invariants at 120 s: "), 1u);
    EXPECT_FALSE(check.failed());
}

}  // namespace
