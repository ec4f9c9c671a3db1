// The settings panel's facade.
#include "game/screens/game_set_facade.h"

#include "game/rules/fight_manager.h"
#include "game/screens/game_set.h"
#include "game/ui/child_z_order.h"
#include "game/ui/scene_manager.h"

bool GameSetFacade::init() {
    gameSet_.reset();
    return true;
}

void GameSetFacade::openGameSet(bool inFight) {
    gameSet_ = GameSet::create(inFight);
    // Without a panel nothing could resume the fight.
    if (!gameSet_) return;
    SceneManager::getInstance()->addToCurrentScene(gameSet_, Child_panel);
    FightManager::getInstance()->pauseFight();
}

void GameSetFacade::closeGameSet() {
    if (!gameSet_) return;
    // The panel may be the caller; it stays alive until this call returns.
    std::shared_ptr<GameSet> panel = std::move(gameSet_);
    panel->removeFromParent();
    FightManager::getInstance()->resumeFight();
}
