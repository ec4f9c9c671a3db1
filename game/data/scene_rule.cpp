// Battlefield records.
#include "game/data/scene_rule.h"

#include "game/data/string_utils.h"

using SU = StringUtils;

std::string SceneRule::getSceneName(int id) {
    return BaseDataManager::getInstance()->getLan(getSceneAttribute(id, "name"));
}
int SceneRule::getSceneImgId(int id) {
    return SU::stringToInt(getSceneAttribute(id, "image"));
}
int SceneRule::getSceneNeedLevel(int id) {
    return SU::stringToInt(getSceneAttribute(id, "level"));
}
int SceneRule::getSceneMagnification(int id) {
    return SU::stringToInt(getSceneAttribute(id, "magnification"));
}
std::vector<std::vector<int>> SceneRule::getSceneFormationVector(int id) {
    return SU::getIntVectorFromString(getSceneAttribute(id, "baseFormationIds"), "|", "_");
}
std::string SceneRule::getSceneFormation(int id) {
    return getSceneAttribute(id, "baseFormationIds");
}
int SceneRule::getSceneBossCount(int id) {
    return SU::stringToInt(getSceneAttribute(id, "ariseBossCount"));
}
std::vector<int> SceneRule::getSceneBossId(int id) {
    return SU::getIntVectorFromString(getSceneAttribute(id, "bossIds"), "_");
}
std::vector<int> SceneRule::getSkillNpcId(int id) {
    return SU::getIntVectorFromString(getSceneAttribute(id, "skillSoldierIds"), "_");
}
float SceneRule::getSkillNpcProbability(int id) {
    return SU::stringToFloat(getSceneAttribute(id, "skillSoldierProbability"));
}
std::vector<int> SceneRule::getNpcId(int id) {
    return SU::getIntVectorFromString(getSceneAttribute(id, "soldierIds"), "_");
}
std::vector<float> SceneRule::getNpcProbabilitys(int id) {
    return SU::getFloatVectorFromString(getSceneAttribute(id, "soldierProbabilitys"), "_");
}
std::vector<int> SceneRule::getScoreVector(int id, int band) {
    const char* name = band == 1   ? "scoreInterregional"
                       : band == 2 ? "scoreInterregional2"
                                   : "scoreInterregional3";
    return SU::getIntVectorFromString(getSceneAttribute(id, name), "_");
}
float SceneRule::getScoreCoefficient(int id) {
    return SU::stringToFloat(getSceneAttribute(id, "defaultMaxWinScoreCoefficient"));
}
float SceneRule::getCycleScoreCoefficientAddition(int id) {
    return SU::stringToFloat(getSceneAttribute(id, "scoreCycleCoefficientAddition"));
}
float SceneRule::getAttackScoreCoefficientAddition(int id) {
    return SU::stringToFloat(getSceneAttribute(id, "attackCumulativeCoefficientAddition"));
}
float SceneRule::getSceneScoreHitRate(int id) {
    return SU::stringToFloat(getSceneAttribute(id, "scoreCycleHitRate"));
}
float SceneRule::getSceneLoseHitRate(int id) {
    return SU::stringToFloat(getSceneAttribute(id, "loseScoreCycleHitRate"));
}
float SceneRule::getTroopsHitRate(int id) {
    return SU::stringToFloat(getSceneAttribute(id, "scoreTroopsHitRate"));
}

std::vector<int> SceneRule::getAllSceneId() {
    std::vector<int> ids;
    for (const auto& [key, record] : cache_.table()) ids.push_back(SU::stringToInt(key));
    return ids;
}

std::vector<int> SceneRule::getAllNpcId(int id) {
    std::vector<int> all = getSceneBossId(id);
    for (int v : getSkillNpcId(id)) all.push_back(v);
    for (int v : getNpcId(id)) all.push_back(v);
    return all;
}
