// Frame animations from the sprite-frame cache. Frames are probed by name (stem + "_0000.png", "_0001.png",
// ...) until the first missing one, so no frame count is stored anywhere.
#pragma once

#include <memory>

#include "engine/core/animation.h"
#include "game/data/singleton.h"
#include "game/rules/role_status.h"

class AnimationUtils : public Singleton<AnimationUtils> {
  public:
    bool init() { return true; }

    // Up to 31 frames of the stem (indices 0 … 30), frameDelay seconds each.
    std::shared_ptr<engine::Animation> getAnimation(const char* stem, float frameDelay);
    // The frames first … last of the stem, stopping at the first missing one.
    std::shared_ptr<engine::Animation> getAnimation(const char* stem, float frameDelay, int first, int last);
    // Loads the model folder's fileName + ".plist" (assets::modelFolder), then the stem's animation.
    std::shared_ptr<engine::Animation> getModelAnimation(int modelId, const char* fileName, const char* stem,
                                                         float frameDelay);
    std::shared_ptr<engine::Animation> getModelAnimation(int modelId, const char* fileName, const char* stem,
                                                         float frameDelay, int first, int last);
    // Loads the given sprite-frame file, then the stem's animation.
    std::shared_ptr<engine::Animation> getCommonAnimation(const char* plistPath, const char* stem,
                                                          float frameDelay);
    // A one-pass animation of a warrior's status, by role id.
    std::shared_ptr<engine::Animate> getModelAnimate(int roleId, RoleStatus status, float frameDelay);
};
