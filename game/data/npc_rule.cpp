// Soldier records.
#include "game/data/npc_rule.h"

#include "game/data/game_utils.h"
#include "game/data/model_rule.h"
#include "game/data/string_utils.h"

using SU = StringUtils;

int NPCRule::getNpcModelId(int id) {
    return SU::stringToInt(getNpcAttribute(id, "model"));
}
std::string NPCRule::getNpcName(int id) {
    return BaseDataManager::getInstance()->getLan(getNpcAttribute(id, "name"));
}
std::string NPCRule::getNpcDesc(int id) {
    return BaseDataManager::getInstance()->getLan(getNpcAttribute(id, "feature"));
}
int NPCRule::getNpcIntegral(int id) {
    return SU::stringToInt(getNpcAttribute(id, "integral"));
}
int NPCRule::getNpcMoneyMin(int id) {
    return SU::stringToInt(getNpcAttribute(id, "moneylow"));
}
int NPCRule::getNpcMoneyMax(int id) {
    return SU::stringToInt(getNpcAttribute(id, "money"));
}
int NPCRule::getNpcMoney(int id) {
    int low = getNpcMoneyMin(id), high = getNpcMoneyMax(id);
    if (high == low) return low;
    return low + GameUtils::getInstance()->getRandom(high - low + 1);
}
int NPCRule::getNpcAnger(int id) {
    return SU::stringToInt(getNpcAttribute(id, "anger"));
}
int NPCRule::getNpcSkillId(int id) {
    return SU::stringToInt(getNpcAttribute(id, "skillId"));
}
int NPCRule::getNpcSpeed(int id) {
    return SU::stringToInt(getNpcAttribute(id, "moveSpeed"));
}
float NPCRule::getNpcDodge(int id) {
    return SU::stringToFloat(getNpcAttribute(id, "dodge"));
}
int NPCRule::getNpcAttackType(int id) {
    return SU::stringToInt(getNpcAttribute(id, "attackType"));
}
float NPCRule::getNpcAttackProbability(int id) {
    return SU::stringToFloat(getNpcAttribute(id, "attackProbability"));
}
float NPCRule::getNpcStandProbability(int id) {
    return SU::stringToFloat(getNpcAttribute(id, "standbyProbability"));
}
float NPCRule::getNpcSpeedUpProbability(int id) {
    return SU::stringToFloat(getNpcAttribute(id, "speedUpProbability"));
}
float NPCRule::getNpcSpeedDownProbability(int id) {
    return SU::stringToFloat(getNpcAttribute(id, "reducerProbability"));
}
int NPCRule::getNpcAttackPenalty(int id) {
    return SU::stringToInt(getNpcAttribute(id, "attackPenalty"));
}

std::string NPCRule::getNpcFrameNameByNpcId(int id, int s, bool withSuffix) {
    return ModelRule::getInstance()->getModelFrameNameByModelId(getNpcModelId(id), s, withSuffix);
}
std::string NPCRule::getNpcFirstFrameNameByNpcId(int id, int s) {
    return ModelRule::getInstance()->getModelFirstFrameNameByModelId(getNpcModelId(id), s);
}
engine::Vec2 NPCRule::getNpcAnchorPoint(int id) {
    return ModelRule::getInstance()->getModelAnchorPoint(getNpcModelId(id));
}
std::string NPCRule::getNpcImgPath(int id) {
    return ModelRule::getInstance()->getModelPath(getNpcModelId(id));
}
engine::Size NPCRule::getNpcHurtSize(int id) {
    return ModelRule::getInstance()->getModelHurtSize(getNpcModelId(id));
}
engine::Size NPCRule::getNpcAttackSize(int id) {
    return ModelRule::getInstance()->getModelAttackSize(getNpcModelId(id));
}
