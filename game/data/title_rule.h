// Typed access to "Title.xml", one record per title level 1 … 16, with the last-record cache:
// the title level of an integral, and each level's name, reward, strike chain and speed bonuses.
#pragma once

#include <string>

#include "game/data/record_cache.h"
#include "game/data/singleton.h"

class TitleRule : public Singleton<TitleRule> {
  public:
    bool init() { return true; }

    const DataRecord& getTitleDic(int level) { return cache_.record(level); }
    const std::string& getTitleAttribute(int level, const std::string& name) {
        return cache_.attribute(level, name);
    }

    // The last level whose running sum of requirements the integral has reached (0 below the first).
    int getTitleLevelByIntegral(int integral);
    // integral − the requirements of levels level … 1.
    int getTitleUpgradeIntegral(int level, int integral);
    // "integral" of the level; 1 for any level above 16 without reading the table.
    int getTitleIntegralByTitleLevel(int level);
    std::string getTitleNameByTitleLevel(int level);  // language strings
    std::string getTitleNameByLevel(int level) { return getTitleNameByTitleLevel(level); }
    int getTitleUpgradeReward(int level);  // second element of "titleReward"
    int getEvenStrokes(int level);
    float getTitleAttackAddition(int level);
    float getTitleSpeedAddition(int level);

    int tableLookups() const { return cache_.tableLookups(); }

  private:
    friend class Singleton<TitleRule>;
    TitleRule() = default;
    RecordCache cache_{"Title.xml"};
};
