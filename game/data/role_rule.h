// Typed access to "Role.xml", one record per warrior, with the last-record cache. Frame, anchor,
// size and path accessors forward to ModelRule with the warrior's model id.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "game/data/record_cache.h"
#include "game/data/singleton.h"

class RoleRule : public Singleton<RoleRule> {
  public:
    bool init() { return true; }

    const DataRecord& getRoleDic(int id) { return cache_.record(id); }
    const std::string& getRoleAttribute(int id, const std::string& name) {
        return cache_.attribute(id, name);
    }

    int getRoleModelId(int id);
    std::string getRoleName(int id);  // language strings
    std::string getRoleDesc(int id);  // language strings
    int getRoleSkillId(int id);
    int getRoleSpeed(int id);
    float getRoleAttackSpeed(int id);
    int getRoleCost(int id);
    int getRoleSequence(int id);
    int getRoleSkillFrameNum(int id) const {
        (void)id;
        return 7;
    }

    std::string getRoleFrameNameByRoleId(int id, int s, bool withSuffix);
    std::string getRoleFirstFrameNameByRoleId(int id, int s);
    engine::Vec2 getRoleAnchorPoint(int id);
    engine::Vec2 getRoleAttackEffectAnchorPoint(int id);
    engine::Vec2 getRoleSkillEffectAnchorPoint(int id);
    std::string getRoleImgPath(int id);
    engine::Size getRoleHurtSize(int id);
    engine::Size getRoleAttackSize(int id);

    // All warrior ids by ascending "sequence" (stable for equal sequences).
    std::vector<int> getAllRoleId();
    static bool compareRole(int a, int b);
    // Warriors with "goldCost" 0, in table order, and the same joined by "_".
    std::vector<int> getFreeRolesVector();
    std::string getFreeRoles();
    // Whether id is in the owned-warrior list of the player record.
    bool ownRole(int id);
    // The record installs the query for its owned-warrior list (ids joined by "_"); without one no warrior is
    // owned.
    static void setOwnedRolesQuery(std::function<std::string()> query);

    int tableLookups() const { return cache_.tableLookups(); }

  private:
    friend class Singleton<RoleRule>;
    RoleRule() = default;
    RecordCache cache_{"Role.xml"};
};
