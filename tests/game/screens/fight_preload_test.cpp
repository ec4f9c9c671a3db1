// The loading screen decodes every image a fight can open: a fight opened through it and driven through the
// warrior's skill, the skill soldiers' skills, the anger effect, the warrior hurt, pop-ups, a daily task, a
// general and its lottery decodes nothing more on the main thread.
#include <gtest/gtest.h>

#include "engine/resources/texture_cache.h"
#include "game/data/npc_rule.h"
#include "game/data/scene_rule.h"
#include "game/fight/boss_avatar_facade.h"
#include "game/fight/boss_lottery.h"
#include "game/fight/gain_gold_facade.h"
#include "game/fight/gold_pot_facade.h"
#include "game/fight/level_up_facade.h"
#include "game/fight/task_facade.h"
#include "game/screens/loading_scene_facade.h"
#include "game/ui/tips_manager.h"
#include "tests/game/fight/fight_scene_test_support.h"
#include "tests/wait_until.h"

class FightPreloadTest : public FightSceneTest {
  protected:
    static engine::TextureCache* cache() { return engine::TextureCache::getInstance(); }

    // Opens the fight as the selection screens do and steps until the loading screen has handed over.
    bool openThroughLoading() {
        user()->setCurrentMoney(100000);
        if (!FightSceneFacade::getInstance()->chooseFight(kBattlefield, kWarrior)) return false;
        LoadingSceneFacade::getInstance()->openLoadingScene();
        if (!testsupport::waitUntil(
                [] { return FightSceneFacade::getInstance()->getFightScene() != nullptr; },
                testsupport::kGenerousWait, [] { director()->step(kFrame); }))
            return false;
        director()->step(kFrame);
        return true;
    }
};

TEST_F(FightPreloadTest, AFightOpenedThroughTheLoadingScreenDecodesNothingOnTheMainThread) {
    clock->set({1767225600 + 12 * 3600, 0});  // noon, so the day's tasks are on offer
    ASSERT_TRUE(openThroughLoading());
    FightScene* fightScene = scene();
    ASSERT_NE(fightScene, nullptr);
    const int before = cache()->mainThreadDecodes();
    auto expectNone = [&](const char* what) {
        EXPECT_EQ(cache()->mainThreadDecodes(), before)
            << what << " decoded " << cache()->lastMainThreadDecode();
    };
    // The general's countdown waits until its turn below, so no wheel pauses the long waits.
    BossAvatarFacade::getInstance()->showBossAvatar(fight()->getCurrentBossId(), Boss_escaped);

    fight()->addAnger(1 << 20);
    hold(JoyStickCommand::skill, 0.1f);
    run(6);
    expectNone("the warrior's skill");

    for (int id : SceneRule::getInstance()->getAllNpcId(kBattlefield)) {
        if (const int skill = NPCRule::getInstance()->getNpcSkillId(id)) fightScene->showSkillHit(skill);
    }
    NPC* soldier = placeNpc(10001, {100, -250});
    FightSceneFacade::getInstance()->showAngerEffect(soldier);
    run(6.5f);
    fightScene->getRole()->playHurt(10);
    run(2);
    expectNone("the soldiers' skills, the anger effect and the warrior hurt");

    GainGoldFacade::getInstance()->showGainGold(160);
    GoldPotFacade::getInstance()->showGoldPot();
    LevelUpFacade::getInstance()->showLevelUp(2);
    TipsManager::getInstance()->showTips("tip", {568, 320});
    run(4);
    expectNone("the pop-ups");

    run(121);
    TaskFacade* tasks = TaskFacade::getInstance();
    ASSERT_NE(tasks->getTask(), nullptr) << "the day's first task is on offer";
    for (int i = 0; i < tasks->getTargetCount(); ++i) {
        placeNpc(tasks->getTargetId(), {200.0f + 10 * static_cast<float>(i), -250})->playHurt(true);
    }
    run(8);
    expectNone("the daily task");

    fight()->createBoss();
    auto wheels = overlays<BossLottery>();
    ASSERT_EQ(wheels.size(), 1u) << "the general's wheel";
    tap(centreOf(wheels.front()->getSpinButton()));
    run(4.05f);
    tap(centreOf(wheels.front()->getCloseButton()));
    run(3);
    expectNone("the general and the lottery");
}
