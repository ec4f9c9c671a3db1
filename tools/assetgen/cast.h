// The cast the baker draws for: every model of the model table with the kind of actor that uses it (soldier,
// skill soldier, general, warrior), its army and its geometry, plus the battlefields, skills and map ids.
// Built from the content tables; falls back to a small made-up cast when the tables are not there yet.
#pragma once

#include <string>
#include <vector>

#include "tables.h"

namespace assetgen {

enum class ActorKind { Soldier, SkillSoldier, General, Warrior };

struct ModelInfo {
    int id = 0;
    ActorKind kind = ActorKind::Soldier;
    int army = 0;     // index of the first battlefield it appears on (colour family)
    int variant = 0;  // position among the models of its army (equipment)
    int skillId = 0;  // skill of a skill soldier or warrior
    double pointX = 0.5, pointY = 0.125;
    double attackPointX = 0.5, attackPointY = 0.5;
    double skillPointX = 0.5, skillPointY = 0.5;
    int hurtW = 0, hurtH = 0;
    int frameW = 128, frameH = 128;
    // Look, as the model table describes it (empty: the baker picks by army and variant).
    std::string weapon, shield, helmet, colour, trim, armyName;
    int cape = -1;  // -1 unknown, 0 none, 1 cape
};

struct SkillInfo {
    int id = 0;
    int canvasW = 0, canvasH = 0;  // 0: the baker's default
    int frames = 0;
};

struct BattlefieldInfo {
    int id = 0;
    int image = 0;
    int index = 0;  // table order
};

struct Cast {
    std::vector<ModelInfo> models;
    std::vector<BattlefieldInfo> battlefields;
    std::vector<int> skills;  // every skill id a hit sheet is baked for
    std::vector<SkillInfo> skillInfo;
    const SkillInfo* skill(int id) const;
    std::vector<int> generalModels;  // models that need avatars
    bool madeUp = false;             // the tables were missing; ids are placeholders
    const ModelInfo* model(int id) const;
};

// Animation names the game requests for an actor kind, as RoleStatus suffixes without the underscore.
const std::vector<std::string>& soldierAnimations();
const std::vector<std::string>& warriorAnimations();
const std::vector<std::string>& animationsFor(ActorKind kind);

// Frame count of one animation, for baking; the check only demands sequences without gaps.
int frameCount(ActorKind kind, const std::string& anim);
int skillHitFrameCount(int skillId);  // the baker's default
// The fewest hit frames the game can play for a skill (the whirlwind loops frames 17..20).
int skillHitMinimumFrames(int skillId);

Cast buildCast(const Content& content);

}  // namespace assetgen
