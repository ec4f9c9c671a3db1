// Image lists for the loading screen.
#include "game/screens/resource_manager.h"

#include "game/actors/role_status.h"
#include "game/data/model_rule.h"
#include "game/data/npc_rule.h"
#include "game/data/role_rule.h"

std::string ResourceManager::skillHitImage(int skillId) {
    ModelRule* models = ModelRule::getInstance();
    return models->getModelPath(skillId) + models->getSkillHitFrameName(skillId, true);
}

std::vector<std::string> ResourceManager::getNpcResourceImg(int soldierId) {
    NPCRule* npcs = NPCRule::getInstance();
    const std::string folder = npcs->getNpcImgPath(soldierId);
    std::vector<std::string> images;
    for (RoleStatus s : {RoleStatus::die, RoleStatus::walk, RoleStatus::hurt}) {
        images.push_back(folder + npcs->getNpcFrameNameByNpcId(soldierId, static_cast<int>(s), true));
    }
    if (int skillId = npcs->getNpcSkillId(soldierId); skillId != 0) images.push_back(skillHitImage(skillId));
    return images;
}

std::vector<std::string> ResourceManager::getRoleResourceImg(int roleId) {
    RoleRule* roles = RoleRule::getInstance();
    const std::string folder = roles->getRoleImgPath(roleId);
    std::vector<std::string> images;
    for (RoleStatus s : {RoleStatus::attack_1, RoleStatus::attack_2, RoleStatus::attack_3,
                         RoleStatus::attack_4, RoleStatus::attack_5, RoleStatus::run, RoleStatus::skill,
                         RoleStatus::skill_effect, RoleStatus::stand}) {
        images.push_back(folder + roles->getRoleFrameNameByRoleId(roleId, static_cast<int>(s), true));
    }
    images.push_back(skillHitImage(roles->getRoleSkillId(roleId)));
    return images;
}
