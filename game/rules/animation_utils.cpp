// Frame probing over the sprite-frame cache.
#include "game/rules/animation_utils.h"

#include <string>
#include <vector>

#include "engine/resources/sprite_frame_cache.h"
#include "game/data/model_rule.h"
#include "game/data/role_rule.h"

using namespace engine;

std::shared_ptr<Animation> AnimationUtils::getAnimation(const char* stem, float frameDelay) {
    return getAnimation(stem, frameDelay, 0, 30);
}

std::shared_ptr<Animation> AnimationUtils::getAnimation(const char* stem, float frameDelay, int first,
                                                        int last) {
    // The names follow the printf pattern "%s%d.png" over stem + "_000" for indices below 10 and over the
    // prefix without its last zero from 10 on, so indices 0 … 99 come out as four digits.
    const std::string prefix = std::string(stem) + "_000";
    const std::string shortPrefix = prefix.substr(0, prefix.size() - 1);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFramePtr> frames;
    for (int i = first; i <= last; ++i) {
        std::string name = (i <= 9 ? prefix : shortPrefix) + std::to_string(i) + ".png";
        // Every sequence ends at its first missing index, so only a missing first frame is worth a log line.
        SpriteFramePtr frame = i == first ? cache->spriteFrameByName(name) : cache->findSpriteFrame(name);
        if (!frame) break;
        frames.push_back(std::move(frame));
    }
    return Animation::create(std::move(frames), frameDelay);
}

std::shared_ptr<Animation> AnimationUtils::getModelAnimation(int modelId, const char* fileName,
                                                             const char* stem, float frameDelay) {
    return getModelAnimation(modelId, fileName, stem, frameDelay, 0, 30);
}

std::shared_ptr<Animation> AnimationUtils::getModelAnimation(int modelId, const char* fileName,
                                                             const char* stem, float frameDelay, int first,
                                                             int last) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(ModelRule::getInstance()->getModelPath(modelId) +
                                                             fileName + ".plist");
    return getAnimation(stem, frameDelay, first, last);
}

std::shared_ptr<Animation> AnimationUtils::getCommonAnimation(const char* plistPath, const char* stem,
                                                              float frameDelay) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath);
    return getAnimation(stem, frameDelay);
}

std::shared_ptr<Animate> AnimationUtils::getModelAnimate(int roleId, RoleStatus status, float frameDelay) {
    RoleRule* rule = RoleRule::getInstance();
    std::string stem = rule->getRoleFrameNameByRoleId(roleId, static_cast<int>(status), false);
    return Animate::create(
        getModelAnimation(rule->getRoleModelId(roleId), stem.c_str(), stem.c_str(), frameDelay));
}
