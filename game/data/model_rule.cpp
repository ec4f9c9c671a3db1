// Model anchors, hit boxes and sprite file names.
#include "game/data/model_rule.h"

#include <vector>

#include "engine/core/log.h"
#include "game/data/asset_manifest.h"
#include "game/data/skill_rule.h"
#include "game/data/string_utils.h"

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
    const char* animation = assets::animationName(s);
    if (!animation) {
        ENGINE_LOG("data: no frame name for model %d and status %d", m, s);
        return {};
    }
    std::string name = assets::modelStem(m, animation);
    if (withSuffix) name += ".png";
    return name;
}

std::string ModelRule::getModelFirstFrameNameByModelId(int m, int s) {
    std::string stem = getModelFrameNameByModelId(m, s, false);
    return stem.empty() ? stem : stem + "_0000.png";
}

std::string ModelRule::getModelPath(int m) {
    return assets::modelFolder(m);
}

std::string ModelRule::getSkillHitFrameName(int skillId, bool withSuffix) {
    std::string name = assets::modelStem(skillId, assets::kSkillHitAnimation);
    if (withSuffix) name += ".png";
    return name;
}

engine::Vec2 ModelRule::getSkillHitAnchorPoint(int skillId) {
    return SkillRule::getInstance()->getSkillHitAnchorPoint(skillId);
}
