// The settings panel's facade.
#include "game/screens/game_set_facade.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/app/child_z_order.h"
#include "game/battle/fight_manager.h"
#include "game/screens/game_set.h"

using namespace engine;

bool GameSetFacade::init() {
    gameSet_.reset();
    return true;
}

void GameSetFacade::openGameSet(bool inFight) {
    gameSet_ = GameSet::create(inFight);
    Scene* scene = Director::getInstance()->getRunningScene();
    if (gameSet_ && scene) scene->addChild(gameSet_, Child_panel);
    FightManager::getInstance()->pauseFight();
}

void GameSetFacade::closeGameSet() {
    if (gameSet_) {
        // The panel may be the caller; it stays alive until this call returns.
        std::shared_ptr<GameSet> panel = std::move(gameSet_);
        panel->removeFromParent();
    }
    FightManager::getInstance()->resumeFight();
}
