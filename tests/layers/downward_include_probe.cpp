// Compiled as a file of the rules layer: it includes its own layer and the ones below, which must build.
#include "engine/core/node.h"
#include "game/data/string_utils.h"
#include "game/record/user_data.h"
#include "game/rules/fight_manager.h"

int downwardIncludeProbe() {
    return FightManager::getInstance()->getIsFighting() + UserData::getInstance()->getCurrentMoney();
}
