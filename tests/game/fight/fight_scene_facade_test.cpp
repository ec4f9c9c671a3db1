// The fight facade as the battle rules use it: soldiers go onto the registered map node, and a finished fight
// (its layer gone or left) is reached by nothing.
#include <gtest/gtest.h>

#include "game/data/notification_names.h"
#include "game/data/skill_id.h"
#include "tests/game/rules/fight_test_support.h"

namespace {

using FacadeTest = FightTest;

TEST_F(FacadeTest, SoldiersGoOntoTheMapNodeOnlyWhileTheFightLayerIsKnown) {
    makeRole();
    FightSceneFacade* facade = FightSceneFacade::getInstance();
    npcs()->createRandomNpc(10001, false);
    EXPECT_EQ(npcs()->getAllNpc().back()->getParent(), map.get());
    EXPECT_EQ(facade->getFightScene(), layer.get());

    facade->clearFightScene();
    EXPECT_EQ(facade->getFightScene(), nullptr);
    EXPECT_EQ(facade->getRole(), nullptr);
    EXPECT_EQ(fight()->getRole(), nullptr);
    npcs()->createRandomNpc(10001, false);
    EXPECT_EQ(npcs()->getAllNpc().back()->getParent(), nullptr);
    calls.clear();
    facade->showAngerEffect(npcs()->getAllNpc().back().get());
    EXPECT_TRUE(calls.empty());
}

TEST_F(FacadeTest, ADestroyedFightIsForgotten) {
    makeRole();
    layer->removeFromParent();
    layer.reset();
    map.reset();
    role.reset();
    EXPECT_EQ(FightSceneFacade::getInstance()->getFightScene(), nullptr);
    EXPECT_EQ(FightSceneFacade::getInstance()->getRole(), nullptr);
    fight()->enterFight();  // a stroke or a skill without a warrior reaches nobody
    fight()->roleAttack_new(1);
    fight()->skill(tableId(SkillId::rowSweep));
    EXPECT_EQ(posts[notification::kDebugInfo], 1);
}

}  // namespace
