// Title levels.
#include "game/data/title_rule.h"

#include <vector>

#include "engine/core/log.h"
#include "game/data/string_utils.h"

using SU = StringUtils;

// With requirements 10, 20 and 30 the running sums are 10, 30 and 60, so an integral of 35 gives
// level 2, and exactly 30 does too. The loop stops at the first unreached sum, so it depends on
// the table being iterated in ascending level order. The sum is 64-bit so that adding large
// requirements cannot overflow an int.
int TitleRule::getTitleLevelByIntegral(int integral) {
    const DataTable& table = cache_.table();
    BaseDataManager* data = BaseDataManager::getInstance();
    int64_t sum = 0;
    int result = 0;
    for (const auto& [key, record] : table) {
        sum += SU::stringToInt(data->fieldOf(table, &record, key, "integral"));
        if (integral < sum) break;
        result = SU::stringToInt(key);
    }
    return result;
}

// What is left after paying for the given level and all below it: with requirements 10 and 20,
// level 2 and integral 35 leave 5. The result is negative when the integral falls short, and a
// level of 0 or less returns it unchanged.
int TitleRule::getTitleUpgradeIntegral(int level, int integral) {
    int64_t v = integral;
    int n = level;
    // Every level above the last title counts 1; take them in one step so a huge level from a bad table
    // cannot spin through billions of lookups.
    if (n > 16) {
        // Level 18 takes off 2 here, and the loop then subtracts levels 16 down to 1.
        v -= static_cast<int64_t>(n) - 16;
        n = 16;
    }
    for (; n >= 1; --n) v -= getTitleIntegralByTitleLevel(n);
    return static_cast<int>(v);
}

// Only the upper end is special; a level below 1 still goes to the table lookup.
int TitleRule::getTitleIntegralByTitleLevel(int level) {
    if (level > 16) return 1;
    return SU::stringToInt(getTitleAttribute(level, "integral"));
}

std::string TitleRule::getTitleNameByTitleLevel(int level) {
    // The table holds a key for the language strings, not the name to display, hence the second
    // lookup.
    return BaseDataManager::getInstance()->getLan(getTitleAttribute(level, "titleName"));
}

int TitleRule::getTitleUpgradeReward(int level) {
    const std::string& text = getTitleAttribute(level, "titleReward");
    std::vector<int> v = SU::getIntVectorFromString(text, "_");
    if (v.size() < 2) {
        ENGINE_LOG("data: titleReward \"%s\" of level %d has no second element; using 0", text.c_str(),
                   level);
        return 0;
    }
    return v[1];
}

int TitleRule::getEvenStrokes(int level) {
    return SU::stringToInt(getTitleAttribute(level, "evenStrokes"));
}
float TitleRule::getTitleAttackAddition(int level) {
    return SU::stringToFloat(getTitleAttribute(level, "addAttackSpeedPercentage"));
}
float TitleRule::getTitleSpeedAddition(int level) {
    return SU::stringToFloat(getTitleAttribute(level, "addMoveSpeedPercentage"));
}
