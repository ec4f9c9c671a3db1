// Typed access to "Skill.xml", one record per skill, with the last-record cache.
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "game/data/record_cache.h"
#include "game/data/singleton.h"

class SkillRule : public Singleton<SkillRule> {
  public:
    bool init() { return true; }

    const DataRecord& getSkillDic(int id) { return cache_.record(id); }
    const std::string& getSkillAttribute(int id, const std::string& name) {
        return cache_.attribute(id, name);
    }

    int getSkillCost(int id);          // "anger"
    std::string getSkillName(int id);  // looked up in the language strings
    engine::Vec2 getSkillHitAnchorPoint(int id);

    int tableLookups() const { return cache_.tableLookups(); }

  private:
    friend class Singleton<SkillRule>;
    SkillRule() = default;
    RecordCache cache_{"Skill.xml"};
};
