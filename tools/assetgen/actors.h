// Procedural actors: a small rig (head, helmet, torso, arms, legs, weapon, shield, cape, banners) posed per
// frame and drawn with ink outlines; bakes every animation sheet of a model.
#pragma once

#include <string>

#include "cast.h"
#include "common.h"

namespace assetgen {

// One frame of one animation of a model, at the model's frame size, facing right.
Surface drawActorFrame(const ModelInfo& m, const std::string& anim, int frame, int frames);

// Writes model/<id>/<id>_<anim>.plist and .png under assetsDir.
bool bakeModelAnimation(const ModelInfo& m, const std::string& anim, const fs::path& assetsDir);

// Signature colour of a warrior, army colour of a soldier; used by avatars and UI too.
Rgb actorColor(const ModelInfo& m);

// Head-and-shoulders portrait of a model inside a circle of the given diameter (avatars, tasks).
Surface drawPortrait(const ModelInfo& m, int diameter, bool grey);

}  // namespace assetgen
