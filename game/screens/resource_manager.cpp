// Image lists for the loading screen.
#include "game/screens/resource_manager.h"

#include "engine/widgets/bitmap_font.h"
#include "game/data/asset_manifest.h"
#include "game/data/model_rule.h"
#include "game/data/npc_rule.h"
#include "game/data/role_rule.h"
#include "game/data/scene_rule.h"
#include "game/data/skill_id.h"
#include "game/rules/role_status.h"

namespace {
// The images every fight can show, whatever the battlefield.
const std::vector<std::string>& fightImages() {
    // Built on the first call and then shared by reference. getFightResourceImg copies it before
    // appending, so the entries of one fight do not pile up in the list of the next.
    static const std::vector<std::string> images = {assets::kCommonSheet.texture,
                                                    assets::kTipsImage,
                                                    assets::kGoldPotImage,
                                                    assets::kBloodSheet.texture,
                                                    assets::kBossNoticeImage,
                                                    assets::kRoleArrowSheet.texture,
                                                    assets::kRoleShadowImage,
                                                    assets::kSkillBannerImage,
                                                    assets::kSkillNpcEffectSheet.texture,
                                                    assets::kJoyStickSheet.texture,
                                                    assets::particlePath(assets::kAngerParticle.texture),
                                                    assets::kBossLotterySheet.texture,
                                                    assets::kPanelImage,
                                                    assets::kGainGoldSheet.texture,
                                                    assets::kLevelUpSheet.texture,
                                                    assets::kNewChapterSheet.texture,
                                                    assets::kTaskSheet.texture,
                                                    assets::kGuideSheet.texture,
                                                    assets::kGuideEffectSheet.texture,
                                                    assets::kBossAvatarRingImage};
    return images;
}
// The bitmap fonts a fight draws with; every page of each is loaded (a large font has several).
const char* const kFightFonts[] = {
    assets::kComboFont, assets::kCommonFont, assets::kGoldFont, assets::kKillFont,    assets::kSkillNameFont,
    assets::kTaskFont,  assets::kTitleFont,  assets::kUiFont,   assets::kUiTitleFont, assets::kYellowNumFont};
}  // namespace

// Joins folder and file name with nothing between them, so the model path has to bring its own
// closing separator. The true flag asks for the name with its image extension.
std::string ResourceManager::skillHitImage(int skillId) {
    ModelRule* models = ModelRule::getInstance();
    return models->getModelPath(skillId) + models->getSkillHitFrameName(skillId, true);
}

// Gives three paths, or four for a soldier with a skill. The standing and attacking sheets are
// left to getFightResourceImg, so a caller needs both lists to cover a soldier's five states.
std::vector<std::string> ResourceManager::getNpcResourceImg(int soldierId) {
    NPCRule* npcs = NPCRule::getInstance();
    const std::string folder = npcs->getNpcImgPath(soldierId);
    std::vector<std::string> images;
    for (RoleStatus s : {RoleStatus::die, RoleStatus::walk, RoleStatus::hurt}) {
        images.push_back(folder + npcs->getNpcFrameNameByNpcId(soldierId, static_cast<int>(s), true));
    }
    // The skill id is tested before a path is built from it, because kNoSkillId stands for a
    // soldier without a skill and names no hit sheet.
    if (int skillId = npcs->getNpcSkillId(soldierId); skillId != kNoSkillId)
        images.push_back(skillHitImage(skillId));
    return images;
}

// The order is fixed: nine state sheets as listed, then the skill's hit sheet. The hurt and
// attack_effect states are missing here because getFightResourceImg adds them.
std::vector<std::string> ResourceManager::getRoleResourceImg(int roleId) {
    RoleRule* roles = RoleRule::getInstance();
    const std::string folder = roles->getRoleImgPath(roleId);
    std::vector<std::string> images;
    for (RoleStatus s : {RoleStatus::attack_1, RoleStatus::attack_2, RoleStatus::attack_3,
                         RoleStatus::attack_4, RoleStatus::attack_5, RoleStatus::run, RoleStatus::skill,
                         RoleStatus::skill_effect, RoleStatus::stand}) {
        images.push_back(folder + roles->getRoleFrameNameByRoleId(roleId, static_cast<int>(s), true));
    }
    // Unlike a soldier's, the warrior's skill id is used without a test against kNoSkillId, so
    // each role passed in must have a skill.
    images.push_back(skillHitImage(roles->getRoleSkillId(roleId)));
    return images;
}

// Appends to a copy of the common list: font pages, the warrior's two remaining sheets, soldiers,
// generals and mini maps. Repeats are not filtered out: two generals with the same model id put
// the same two avatar paths in twice.
std::vector<std::string> ResourceManager::getFightResourceImg(int sceneId, int roleId) {
    std::vector<std::string> images = fightImages();
    for (const char* font : kFightFonts) {
        // The page names are moved out of the returned list, which relies on pageImages handing
        // over a list of its own and not a reference to a stored one.
        for (std::string& page : engine::BitmapFont::pageImages(font)) images.push_back(std::move(page));
    }
    RoleRule* roles = RoleRule::getInstance();
    // These two states and the nine of getRoleResourceImg make up the warrior's eleven sheets. A
    // state moved from one list must be added to the other.
    for (RoleStatus s : {RoleStatus::hurt, RoleStatus::attack_effect}) {
        images.push_back(roles->getRoleImgPath(roleId) +
                         roles->getRoleFrameNameByRoleId(roleId, static_cast<int>(s), true));
    }
    NPCRule* npcs = NPCRule::getInstance();
    SceneRule* scenes = SceneRule::getInstance();
    // Stand and attack complete the die, walk and hurt sheets that getNpcResourceImg lists for one
    // soldier.
    for (int id : scenes->getAllNpcId(sceneId)) {
        for (RoleStatus s : {RoleStatus::stand, RoleStatus::attack}) {
            images.push_back(npcs->getNpcImgPath(id) +
                             npcs->getNpcFrameNameByNpcId(id, static_cast<int>(s), true));
        }
    }
    // Avatars go by model id and not by the general's own id, hence the lookup first. Both
    // variants of the picture are listed.
    for (int id : scenes->getSceneBossId(sceneId)) {
        const int model = npcs->getNpcModelId(id);
        images.push_back(assets::bossAvatar(model, true));
        images.push_back(assets::bossAvatar(model, false));
    }
    // A rise in title can open another battlefield, whose mini map the new-chapter pop-up shows.
    for (int id : scenes->getAllSceneId()) images.push_back(assets::miniMap(id));
    return images;
}
