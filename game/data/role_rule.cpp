// Warrior records.
#include "game/data/role_rule.h"

#include <algorithm>

#include "game/data/model_rule.h"
#include "game/data/string_utils.h"

using SU = StringUtils;

int RoleRule::getRoleModelId(int id) {
    return SU::stringToInt(getRoleAttribute(id, "model"));
}
std::string RoleRule::getRoleName(int id) {
    return BaseDataManager::getInstance()->getLan(getRoleAttribute(id, "name"));
}
std::string RoleRule::getRoleDesc(int id) {
    return BaseDataManager::getInstance()->getLan(getRoleAttribute(id, "feature"));
}
int RoleRule::getRoleSkillId(int id) {
    return SU::stringToInt(getRoleAttribute(id, "skillId"));
}
int RoleRule::getRoleSpeed(int id) {
    return SU::stringToInt(getRoleAttribute(id, "moveSpeed"));
}
float RoleRule::getRoleAttackSpeed(int id) {
    return SU::stringToFloat(getRoleAttribute(id, "attackSpeed"));
}
int RoleRule::getRoleCost(int id) {
    return SU::stringToInt(getRoleAttribute(id, "goldCost"));
}
int RoleRule::getRoleSequence(int id) {
    return SU::stringToInt(getRoleAttribute(id, "sequence"));
}

std::string RoleRule::getRoleFrameNameByRoleId(int id, int s, bool withSuffix) {
    return ModelRule::getInstance()->getModelFrameNameByModelId(getRoleModelId(id), s, withSuffix);
}
std::string RoleRule::getRoleFirstFrameNameByRoleId(int id, int s) {
    return ModelRule::getInstance()->getModelFirstFrameNameByModelId(getRoleModelId(id), s);
}
engine::Vec2 RoleRule::getRoleAnchorPoint(int id) {
    return ModelRule::getInstance()->getModelAnchorPoint(getRoleModelId(id));
}
engine::Vec2 RoleRule::getRoleAttackEffectAnchorPoint(int id) {
    return ModelRule::getInstance()->getModelAttackEffectAnchorPoint(getRoleModelId(id));
}
engine::Vec2 RoleRule::getRoleSkillEffectAnchorPoint(int id) {
    return ModelRule::getInstance()->getModelSkillEffectAnchorPoint(getRoleModelId(id));
}
std::string RoleRule::getRoleImgPath(int id) {
    return ModelRule::getInstance()->getModelPath(getRoleModelId(id));
}
engine::Size RoleRule::getRoleHurtSize(int id) {
    return ModelRule::getInstance()->getModelHurtSize(getRoleModelId(id));
}
engine::Size RoleRule::getRoleAttackSize(int id) {
    return ModelRule::getInstance()->getModelAttackSize(getRoleModelId(id));
}

bool RoleRule::compareRole(int a, int b) {
    RoleRule* r = getInstance();
    return r->getRoleSequence(a) < r->getRoleSequence(b);
}

std::vector<int> RoleRule::getAllRoleId() {
    std::vector<int> ids;
    for (const auto& [key, record] : cache_.table()) ids.push_back(SU::stringToInt(key));
    std::stable_sort(ids.begin(), ids.end(), compareRole);
    return ids;
}

std::vector<int> RoleRule::getFreeRolesVector() {
    std::vector<int> ids;
    for (const auto& [key, record] : cache_.table()) {
        int id = SU::stringToInt(key);
        if (getRoleCost(id) == 0) ids.push_back(id);
    }
    return ids;
}

std::string RoleRule::getFreeRoles() {
    return SU::intVectorToString(getFreeRolesVector());
}

namespace {
std::function<std::string()>& ownedRolesQuery() {
    static std::function<std::string()> q;
    return q;
}
}  // namespace

void RoleRule::setOwnedRolesQuery(std::function<std::string()> query) {
    ownedRolesQuery() = std::move(query);
}

bool RoleRule::ownRole(int id) {
    if (!ownedRolesQuery()) return false;
    std::vector<int> owned = SU::getIntVectorFromString(ownedRolesQuery()(), "_");
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}
