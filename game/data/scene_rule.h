// Typed access to "Scenes.xml", one record per battlefield, with the last-record cache.
#pragma once

#include <string>
#include <vector>

#include "game/data/record_cache.h"
#include "game/data/singleton.h"

class SceneRule : public Singleton<SceneRule> {
  public:
    bool init() { return true; }

    const DataRecord& getSceneDic(int id) { return cache_.record(id); }
    const std::string& getSceneAttribute(int id, const std::string& name) {
        return cache_.attribute(id, name);
    }

    std::string getSceneName(int id);  // looked up in the language strings
    int getSceneImgId(int id);
    int getSceneNeedLevel(int id);
    int getSceneMagnification(int id);
    std::vector<std::vector<int>> getSceneFormationVector(int id);
    std::string getSceneFormation(int id);
    int getSceneBossCount(int id);
    std::vector<int> getSceneBossId(int id);
    std::vector<int> getSkillNpcId(int id);
    float getSkillNpcProbability(int id);
    std::vector<int> getNpcId(int id);
    std::vector<float> getNpcProbabilitys(int id);
    // band 1 "scoreInterregional", 2 "scoreInterregional2", any other "scoreInterregional3".
    std::vector<int> getScoreVector(int id, int band);
    float getScoreCoefficient(int id);
    float getCycleScoreCoefficientAddition(int id);
    float getAttackScoreCoefficientAddition(int id);
    float getSceneScoreHitRate(int id);
    float getSceneLoseHitRate(int id);
    float getTroopsHitRate(int id);

    // Battlefield ids in table order.
    std::vector<int> getAllSceneId();
    // Generals, then skill soldiers, then soldiers; duplicates kept.
    std::vector<int> getAllNpcId(int id);

    int tableLookups() const { return cache_.tableLookups(); }

  private:
    friend class Singleton<SceneRule>;
    SceneRule() = default;
    RecordCache cache_{"Scenes.xml"};
};
