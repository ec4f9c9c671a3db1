// Skill records.
#include "game/data/skill_rule.h"

#include "game/data/string_utils.h"

int SkillRule::getSkillCost(int id) {
    return StringUtils::stringToInt(getSkillAttribute(id, "anger"));
}
std::string SkillRule::getSkillName(int id) {
    return BaseDataManager::getInstance()->getLan(getSkillAttribute(id, "name"));
}
engine::Vec2 SkillRule::getSkillHitAnchorPoint(int id) {
    float x = StringUtils::stringToFloat(getSkillAttribute(id, "skillpointX"));
    float y = StringUtils::stringToFloat(getSkillAttribute(id, "skillpointY"));
    return {x, y};
}
