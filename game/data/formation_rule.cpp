// Troop column records.
#include "game/data/formation_rule.h"

#include "game/data/string_utils.h"

std::vector<int> FormationRule::getFormationNpcVector(int id) {
    return StringUtils::getIntVectorFromString(getFormationAttribute(id, "formation"), "_");
}
std::string FormationRule::getFormation(int id) {
    return getFormationAttribute(id, "formation");
}
int FormationRule::getFormationSpeed(int id) {
    return StringUtils::stringToInt(getFormationAttribute(id, "speed"));
}
int FormationRule::getFormationType(int id) {
    return StringUtils::stringToInt(getFormationAttribute(id, "type"));
}
