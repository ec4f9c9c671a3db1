// The skill hit effects, the picture a skill leaves on the soldiers it strikes: one painter per skill, baked
// as a sheet of frames under the skill's id.
#pragma once

#include "cast.h"
#include "common.h"

namespace assetgen {

// One frame of a skill's hit effect, at the skill's canvas size.
Surface drawSkillHitFrame(const SkillInfo& skill, int frame, int frames);

// Writes model/<skill>/<skill>_skill_hit.plist and .png under assetsDir.
bool bakeSkillHit(const SkillInfo& skill, const fs::path& assetsDir);

}  // namespace assetgen
