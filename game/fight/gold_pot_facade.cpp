// The treasure-bowl pop-up's facade.
#include "game/fight/gold_pot_facade.h"

#include "game/app/scene_manager.h"
#include "game/fight/gold_pot.h"

void GoldPotFacade::showGoldPot() {
    SceneManager::getInstance()->addToCurrentScene(GoldPot::create(), Child_popup);
}
