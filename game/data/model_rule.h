// Typed access to "ModelConfig.xml" (anchors and hit boxes of an animation model) and the naming scheme of a
// model's sprite files, with the last-record cache.
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "game/data/record_cache.h"
#include "game/data/singleton.h"

class ModelRule : public Singleton<ModelRule> {
  public:
    bool init() { return true; }

    const DataRecord& getModelDic(int id) { return cache_.record(id); }
    const std::string& getModelAttribute(int id, const std::string& name) {
        return cache_.attribute(id, name);
    }

    engine::Vec2 getModelAnchorPoint(int id);
    engine::Vec2 getModelAttackEffectAnchorPoint(int id);
    engine::Vec2 getModelSkillEffectAnchorPoint(int id);
    engine::Size getModelHurtSize(int id);
    engine::Size getModelAttackSize(int id);

    // The frame-name stem of RoleStatus s (1 … 14) for model m ("<m>_<animation>", the asset manifest's
    // model stem), plus ".png" with withSuffix. A status outside 1 … 14 gives the empty text and a log line.
    std::string getModelFrameNameByModelId(int m, int s, bool withSuffix);
    // The stem followed by "_0000.png".
    std::string getModelFirstFrameNameByModelId(int m, int s);
    // The model's sheet folder, "model/<m>/".
    std::string getModelPath(int m);
    // "%d_skill_hit" (+ ".png").
    std::string getSkillHitFrameName(int skillId, bool withSuffix);
    engine::Vec2 getSkillHitAnchorPoint(int skillId);

    // "0" is a zero size; otherwise "_"-separated width and height.
    static engine::Size parseSize(const std::string& text);

    int tableLookups() const { return cache_.tableLookups(); }

  private:
    friend class Singleton<ModelRule>;
    ModelRule() = default;
    engine::Vec2 point(int id, const char* x, const char* y);
    RecordCache cache_{"ModelConfig.xml"};
};
