// The level-up pop-up's facade.
#include "game/fight/level_up_facade.h"

#include "game/fight/level_up.h"
#include "game/ui/scene_manager.h"

// Creating the pop-up pays the reward, so call it once per new level.
void LevelUpFacade::showLevelUp(int level) {
    SceneManager::getInstance()->addToCurrentScene(LevelUp::create(level), Child_popup);
}
