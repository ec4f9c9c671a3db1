// Typed access to "BaseFormation.xml", one record per troop column, with the last-record cache.
#pragma once

#include <string>
#include <vector>

#include "game/data/record_cache.h"
#include "game/data/singleton.h"

class FormationRule : public Singleton<FormationRule> {
  public:
    bool init() { return true; }

    const DataRecord& getFormationDic(int id) { return cache_.record(id); }
    const std::string& getFormationAttribute(int id, const std::string& name) {
        return cache_.attribute(id, name);
    }

    // Soldier id per slot; 0 leaves a slot empty.
    std::vector<int> getFormationNpcVector(int id);
    std::string getFormation(int id);
    int getFormationSpeed(int id);
    // 1 campaign column, anything else a patrol column.
    int getFormationType(int id);

    int tableLookups() const { return cache_.tableLookups(); }

  private:
    friend class Singleton<FormationRule>;
    FormationRule() = default;
    RecordCache cache_{"BaseFormation.xml"};
};
