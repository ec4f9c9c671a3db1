// Compiled as a file of the rules layer: it includes the fight layer above, which the build must refuse.
#include "game/fight/fight_scene_facade.h"

int upwardIncludeProbe() {
    return FightSceneFacade::getInstance()->getFightScene() != nullptr;
}
