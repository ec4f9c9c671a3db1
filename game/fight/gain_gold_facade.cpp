// The big-win pop-up's facade.
#include "game/fight/gain_gold_facade.h"

#include "game/fight/gain_gold.h"
#include "game/ui/scene_manager.h"

// Builds a new pop-up for each call and hands it to the running scene.
void GainGoldFacade::showGainGold(int gold) {
    SceneManager::getInstance()->addToCurrentScene(GainGold::create(gold), Child_popup);
}
