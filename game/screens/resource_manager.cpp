// Image lists for the loading screen.
#include "game/screens/resource_manager.h"

#include "engine/widgets/bitmap_font.h"
#include "game/data/model_rule.h"
#include "game/data/npc_rule.h"
#include "game/data/role_rule.h"
#include "game/data/scene_rule.h"
#include "game/data/skill_id.h"
#include "game/rules/role_status.h"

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
                                    "bossAvatar/bossAvatar_circle.png"};
// The bitmap fonts a fight draws with; every page of each is loaded (a large font has several).
const char* const kFightFonts[] = {
    "font/font_combo.fnt",     "font/font_common.fnt",   "font/font_gold.fnt",  "font/font_kill.fnt",
    "font/font_skillName.fnt", "font/font_task.fnt",     "font/font_title.fnt", "font/font_ui.fnt",
    "font/font_uiTitle.fnt",   "font/font_yellowNum.fnt"};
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
    if (int skillId = npcs->getNpcSkillId(soldierId); skillId != kNoSkillId)
        images.push_back(skillHitImage(skillId));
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
    for (const char* font : kFightFonts) {
        for (std::string& page : engine::BitmapFont::pageImages(font)) images.push_back(std::move(page));
    }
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
