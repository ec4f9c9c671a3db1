// The general-kill lottery's facade.
#include "game/fight/boss_lottery_facade.h"

#include "game/fight/boss_lottery.h"
#include "game/rules/fight_manager.h"
#include "game/ui/scene_manager.h"

// Puts a new wheel on the stage, then pauses the fight, which stays paused until
// BossLottery::close resumes it.
void BossLotteryFacade::open() {
    SceneManager::getInstance()->addToCurrentScene(BossLottery::create(), Child_panel);
    FightManager::getInstance()->pauseFight();
}
