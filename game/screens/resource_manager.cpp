// Image lists for the loading screen.
#include "game/screens/resource_manager.h"

#include "game/actors/role_status.h"
#include "game/data/model_rule.h"
#include "game/data/npc_rule.h"
#include "game/data/role_rule.h"
#include "game/data/scene_rule.h"

namespace {
// The images every fight can show, whatever the battlefield.
const char* const kFightImages[] = {"common/common.png",
                                    "common/common_scale_2.png",
                                    "common/goldPot.png",
                                    "fightImg/blood.png",
                                    "fightImg/bossNoticeBg.png",
                                    "fightImg/roleArrow.png",
                                    "fightImg/role_shadow.png",
                                    "fightImg/skillBg.png",
                                    "fightImg/skillNpcEffect.png",
                                    "joyStick/joyStickImg.png",
                                    "particleFile/angerEffect.png",
                                    "ui/fightUI/bossLottery.png",
                                    "ui/fightUI/gainGold.png",
                                    "ui/fightUI/levelUp.png",
                                    "ui/fightUI/newChapter.png",
                                    "ui/fightUI/task.png",
                                    "guide/guide.png",
                                    "guide/guide_effect.png",
                                    "bossAvatar/bossAvatar_circle.png",
                                    "font/font_combo.png",
                                    "font/font_common.png",
                                    "font/font_gold.png",
                                    "font/font_kill.png",
                                    "font/font_skillName.png",
                                    "font/font_task.png",
                                    "font/font_title.png",
                                    "font/font_ui.png",
                                    "font/font_uiTitle.png",
                                    "font/font_yellowNum.png"};
}  // namespace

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

std::vector<std::string> ResourceManager::getFightResourceImg(int sceneId, int roleId) {
    std::vector<std::string> images(std::begin(kFightImages), std::end(kFightImages));
    RoleRule* roles = RoleRule::getInstance();
    for (RoleStatus s : {RoleStatus::hurt, RoleStatus::attack_effect}) {
        images.push_back(roles->getRoleImgPath(roleId) +
                         roles->getRoleFrameNameByRoleId(roleId, static_cast<int>(s), true));
    }
    NPCRule* npcs = NPCRule::getInstance();
    SceneRule* scenes = SceneRule::getInstance();
    for (int id : scenes->getAllNpcId(sceneId)) {
        for (RoleStatus s : {RoleStatus::stand, RoleStatus::attack}) {
            images.push_back(npcs->getNpcImgPath(id) +
                             npcs->getNpcFrameNameByNpcId(id, static_cast<int>(s), true));
        }
    }
    for (int id : scenes->getSceneBossId(sceneId)) {
        const std::string model = std::to_string(npcs->getNpcModelId(id));
        images.push_back("bossAvatar/bossAvatar_" + model + ".png");
        images.push_back("bossAvatar/bossAvatar_" + model + "_gray.png");
    }
    // A rise in title can open another battlefield, whose mini map the new-chapter pop-up shows.
    for (int id : scenes->getAllSceneId())
        images.push_back("ui/chapter/miniMaps/mini_" + std::to_string(id) + ".png");
    return images;
}
