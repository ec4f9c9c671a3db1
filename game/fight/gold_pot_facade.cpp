// The treasure-bowl pop-up's facade.
#include "game/fight/gold_pot_facade.h"

#include "game/fight/gold_pot.h"
#include "game/ui/scene_manager.h"

// Creating the pop-up already pays the bowl, so call this once per payout.
void GoldPotFacade::showGoldPot() {
    SceneManager::getInstance()->addToCurrentScene(GoldPot::create(), Child_popup);
}
