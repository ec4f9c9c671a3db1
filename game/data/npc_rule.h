// Typed access to "Soldier.xml", one record per soldier or general, with the last-record cache.
// Frame, anchor, size and path accessors forward to ModelRule with the soldier's model id.
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "game/data/record_cache.h"
#include "game/data/singleton.h"

class NPCRule : public Singleton<NPCRule> {
  public:
    bool init() { return true; }

    const DataRecord& getNpcDic(int id) { return cache_.record(id); }
    const std::string& getNpcAttribute(int id, const std::string& name) { return cache_.attribute(id, name); }

    int getNpcModelId(int id);
    std::string getNpcName(int id);  // language strings
    std::string getNpcDesc(int id);  // language strings
    int getNpcIntegral(int id);
    int getNpcMoneyMin(int id);
    int getNpcMoneyMax(int id);
    // A fresh uniform draw from "moneylow" to "money" inclusive on every call.
    int getNpcMoney(int id);
    int getNpcAnger(int id);
    int getNpcSkillId(int id);
    int getNpcSpeed(int id);
    float getNpcDodge(int id);
    int getNpcAttackType(int id);
    float getNpcAttackProbability(int id);
    float getNpcStandProbability(int id);
    float getNpcSpeedUpProbability(int id);
    float getNpcSpeedDownProbability(int id);
    int getNpcAttackPenalty(int id);

    std::string getNpcFrameNameByNpcId(int id, int s, bool withSuffix);
    std::string getNpcFirstFrameNameByNpcId(int id, int s);
    engine::Vec2 getNpcAnchorPoint(int id);
    std::string getNpcImgPath(int id);
    engine::Size getNpcHurtSize(int id);
    engine::Size getNpcAttackSize(int id);

    int tableLookups() const { return cache_.tableLookups(); }

  private:
    friend class Singleton<NPCRule>;
    NPCRule() = default;
    RecordCache cache_{"Soldier.xml"};
};
