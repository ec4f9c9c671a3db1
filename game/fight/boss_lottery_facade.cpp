// The general-kill lottery's facade.
#include "game/fight/boss_lottery_facade.h"

#include "game/app/scene_manager.h"
#include "game/battle/fight_manager.h"
#include "game/fight/boss_lottery.h"

void BossLotteryFacade::open() {
    SceneManager::getInstance()->addToCurrentScene(BossLottery::create(), Child_panel);
    FightManager::getInstance()->pauseFight();
}
