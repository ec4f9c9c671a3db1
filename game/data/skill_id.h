// The six skills by their ids in the skill table (the "id" of Skill.xml, the "skillId" of the role and
// soldier tables), and the checks for the tables that dispatch on them: each names every skill once, so a
// skill added here and forgotten in a table fails to build.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

enum class SkillId : int {
    rowSweep = 30001,
    areaBlast = 30002,
    budgetedSweep = 30003,
    freeze = 30004,
    doubleRow = 30005,
    whirlwind = 30006,
};

// Every skill, in id order.
inline constexpr std::array<SkillId, 6> kAllSkillIds = {SkillId::rowSweep,      SkillId::areaBlast,
                                                        SkillId::budgetedSweep, SkillId::freeze,
                                                        SkillId::doubleRow,     SkillId::whirlwind};
// The "skillId" of a soldier without a skill.
inline constexpr int kNoSkillId = 0;

// The table id of a skill.
constexpr int tableId(SkillId skill) {
    return static_cast<int>(skill);
}

// The skill of a table id; nothing for an id no skill has.
constexpr std::optional<SkillId> skillIdOf(int id) {
    for (SkillId skill : kAllSkillIds) {
        if (tableId(skill) == id) return skill;
    }
    return std::nullopt;
}

// Whether a dispatch table of {SkillId, what to do} entries names every skill exactly once.
template <typename Entry, size_t N>
constexpr bool coversEverySkill(const Entry (&table)[N]) {
    for (SkillId skill : kAllSkillIds) {
        int entries = 0;
        for (const Entry& entry : table) entries += entry.first == skill;
        if (entries != 1) return false;
    }
    return N == kAllSkillIds.size();
}

// The entry of a dispatch table for a table id; null for an id no skill has.
template <typename Entry, size_t N>
constexpr const Entry* findSkill(const Entry (&table)[N], int id) {
    for (const Entry& entry : table) {
        if (tableId(entry.first) == id) return &entry;
    }
    return nullptr;
}
