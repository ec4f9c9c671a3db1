// Model anchors, hit boxes and sprite file names.
#include "game/data/model_rule.h"

#include <cstdio>
#include <vector>

#include "engine/core/log.h"
#include "game/data/skill_rule.h"
#include "game/data/string_utils.h"

namespace {
std::string format(const char* pattern, int value) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}
}  // namespace

const char* ModelRule::stemPattern(int s) {
    static const char* const stems[] = {nullptr,       "%d_stand",         "%d_walk",        "%d_run",
                                        "%d_attack",   "%d_attack_1",      "%d_attack_2",    "%d_attack_3",
                                        "%d_attack_4", "%d_attack_5",      "%d_hurt",        "%d_die",
                                        "%d_skill",    "%d_attack_effect", "%d_skill_effect"};
    if (s < 1 || s > 14) return nullptr;
    return stems[s];
}

engine::Vec2 ModelRule::point(int id, const char* x, const char* y) {
    float px = StringUtils::stringToFloat(getModelAttribute(id, x));
    float py = StringUtils::stringToFloat(getModelAttribute(id, y));
    return {px, py};
}

engine::Vec2 ModelRule::getModelAnchorPoint(int id) {
    return point(id, "pointX", "pointY");
}
engine::Vec2 ModelRule::getModelAttackEffectAnchorPoint(int id) {
    return point(id, "attackpointX", "attackpointY");
}
engine::Vec2 ModelRule::getModelSkillEffectAnchorPoint(int id) {
    return point(id, "skillpointX", "skillpointY");
}

engine::Size ModelRule::parseSize(const std::string& text) {
    if (text == "0") return {0, 0};
    std::vector<int> v = StringUtils::getIntVectorFromString(text, "_");
    if (v.size() < 2) {
        ENGINE_LOG("data: size \"%s\" does not hold a width and a height", text.c_str());
        v.resize(2, 0);
    }
    return {static_cast<float>(v[0]), static_cast<float>(v[1])};
}

engine::Size ModelRule::getModelHurtSize(int id) {
    return parseSize(getModelAttribute(id, "size"));
}
engine::Size ModelRule::getModelAttackSize(int id) {
    return parseSize(getModelAttribute(id, "AttackSize"));
}

std::string ModelRule::getModelFrameNameByModelId(int m, int s, bool withSuffix) {
    const char* stem = stemPattern(s);
    if (!stem) {
        ENGINE_LOG("data: no frame name for model %d and status %d", m, s);
        return {};
    }
    std::string name = format(stem, m);
    if (withSuffix) name += ".png";
    return name;
}

std::string ModelRule::getModelFirstFrameNameByModelId(int m, int s) {
    const char* stem = stemPattern(s);
    if (!stem) {
        ENGINE_LOG("data: no frame name for model %d and status %d", m, s);
        return {};
    }
    return format(stem, m) + "_0000.png";
}

std::string ModelRule::getModelPath(int m) {
    return format("model/%d/", m);
}

std::string ModelRule::getSkillHitFrameName(int skillId, bool withSuffix) {
    std::string name = format("%d_skill_hit", skillId);
    if (withSuffix) name += ".png";
    return name;
}

engine::Vec2 ModelRule::getSkillHitAnchorPoint(int skillId) {
    return SkillRule::getInstance()->getSkillHitAnchorPoint(skillId);
}
