// Every asset file the game opens, by path under the assets folder: the one list the game names its files
// from and the baker (tools/assetgen) bakes from. Fixed files are named constants, grouped by kind, each kind
// with a list of all its members; families of numbered files (an actor's sheets, a battlefield's map, a
// skill's sound) are built by the functions below from the ids the content tables give. Header only, with no
// include beyond the standard library, so the baker uses it without the game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace assets {

// ---- Sprite sheets: a property list of frames and the picture it cuts them from (the same name, .png).

struct Sheet {
    const char* plist;
    const char* texture;
};

// Shared interface pieces: coins, buttons, gauges, title plates.
inline constexpr Sheet kCommonSheet{"common/common.plist", "common/common.png"};
// The battlefield selection screen, and the bands and borders of the common background.
inline constexpr Sheet kChapterSheet{"ui/chapter/chapter.plist", "ui/chapter/chapter.png"};
// The fight's heads-up display and its overlays.
inline constexpr Sheet kFightUiSheet{"ui/fightUI/fightUI.plist", "ui/fightUI/fightUI.png"};
inline constexpr Sheet kBossLotterySheet{"ui/fightUI/bossLottery.plist", "ui/fightUI/bossLottery.png"};
inline constexpr Sheet kGainGoldSheet{"ui/fightUI/gainGold.plist", "ui/fightUI/gainGold.png"};
inline constexpr Sheet kLevelUpSheet{"ui/fightUI/levelUp.plist", "ui/fightUI/levelUp.png"};
inline constexpr Sheet kNewChapterSheet{"ui/fightUI/newChapter.plist", "ui/fightUI/newChapter.png"};
inline constexpr Sheet kTaskSheet{"ui/fightUI/task.plist", "ui/fightUI/task.png"};
inline constexpr Sheet kJoyStickSheet{"joyStick/joyStickImg.plist", "joyStick/joyStickImg.png"};
// The fight's common effects, each one animation.
inline constexpr Sheet kBloodSheet{"fightImg/blood.plist", "fightImg/blood.png"};
inline constexpr Sheet kSkillNpcEffectSheet{"fightImg/skillNpcEffect.plist", "fightImg/skillNpcEffect.png"};
inline constexpr Sheet kRoleArrowSheet{"fightImg/roleArrow.plist", "fightImg/roleArrow.png"};
// The tutorial's finger and its target ring (an animation).
inline constexpr Sheet kGuideSheet{"guide/guide.plist", "guide/guide.png"};
inline constexpr Sheet kGuideEffectSheet{"guide/guide_effect.plist", "guide/guide_effect.png"};
// The screens outside the fight.
inline constexpr Sheet kCreateCharacterSheet{"ui/createCharacter/createCharacter.plist",
                                             "ui/createCharacter/createCharacter.png"};
inline constexpr Sheet kGameSetSheet{"ui/gameSet/gameSet.plist", "ui/gameSet/gameSet.png"};
inline constexpr Sheet kLoadingSceneSheet{"ui/loadingScene/loadingScene.plist",
                                          "ui/loadingScene/loadingScene.png"};
inline constexpr Sheet kLoadingFireSheet{"ui/loadingScene/loading_fire.plist",
                                         "ui/loadingScene/loading_fire.png"};
inline constexpr Sheet kLoginRewardSheet{"ui/loginReward/loginReward.plist",
                                         "ui/loginReward/loginReward.png"};

inline constexpr Sheet kSheets[] = {
    kCommonSheet,         kChapterSheet,      kFightUiSheet,     kBossLotterySheet, kGainGoldSheet,
    kLevelUpSheet,        kNewChapterSheet,   kTaskSheet,        kJoyStickSheet,    kBloodSheet,
    kSkillNpcEffectSheet, kRoleArrowSheet,    kGuideSheet,       kGuideEffectSheet, kCreateCharacterSheet,
    kGameSetSheet,        kLoadingSceneSheet, kLoadingFireSheet, kLoginRewardSheet};

// ---- Single pictures.

inline constexpr const char* kBoxBackgroundImage = "common/commonBg_451_305.png";  // pop-up boxes
inline constexpr const char* kPanelImage = "common/common_scale_1.png";            // nine-slice panel
inline constexpr const char* kTipsImage = "common/common_scale_2.png";             // nine-slice tip box
inline constexpr const char* kGoldPotImage = "common/goldPot.png";
inline constexpr const char* kLoadingFlameImage = "common/fire_loading.png";  // the waiting indicator
inline constexpr const char* kBossNoticeImage = "fightImg/bossNoticeBg.png";  // the general's notice bar
inline constexpr const char* kSkillBannerImage = "fightImg/skillBg.png";      // the skill name banner
inline constexpr const char* kRoleShadowImage = "fightImg/role_shadow.png";   // under every actor
inline constexpr const char* kBossAvatarRingImage = "bossAvatar/bossAvatar_circle.png";
inline constexpr const char* kCreateCharacterImage = "ui/createCharacter/createCharacter_bg.png";
inline constexpr const char* kProducerImage = "ui/producer/producer.png";  // the credits

inline constexpr const char* kImages[] = {kBoxBackgroundImage,   kPanelImage,        kTipsImage,
                                          kGoldPotImage,         kLoadingFlameImage, kBossNoticeImage,
                                          kSkillBannerImage,     kRoleShadowImage,   kBossAvatarRingImage,
                                          kCreateCharacterImage, kProducerImage};

// ---- Numbered pictures, by the ids of the content tables.

// A battlefield's map, by the battlefield's image id.
inline std::string battlefieldMap(int image) {
    return "maps/" + std::to_string(image) + ".png";
}
// A battlefield's mini map, by the battlefield's id.
inline std::string miniMap(int battlefield) {
    return "ui/chapter/miniMaps/mini_" + std::to_string(battlefield) + ".png";
}
// A general's portrait in colour, or grey once it has gone, by the general's model id.
inline std::string bossAvatar(int model, bool colour) {
    return "bossAvatar/bossAvatar_" + std::to_string(model) + (colour ? ".png" : "_gray.png");
}

// ---- Actor sheets: one sheet per animation under the model's folder, "model/<id>/<id>_<animation>.plist",
// its frames "<id>_<animation>_0000.png" on. A skill's hit effect is a sheet of the same form under the skill
// id, with the animation "skill_hit".

// The animations by RoleStatus number (1 … 14; 0 has no art).
inline constexpr const char* kAnimations[] = {
    "",         "stand",    "walk", "run", "attack", "attack_1",      "attack_2",    "attack_3",
    "attack_4", "attack_5", "hurt", "die", "skill",  "attack_effect", "skill_effect"};
inline constexpr int kAnimationCount = static_cast<int>(std::size(kAnimations));
inline constexpr const char* kSkillHitAnimation = "skill_hit";
// The animations a soldier (a skill soldier or general too) plays, and those a warrior plays.
inline constexpr const char* kSoldierAnimations[] = {"walk", "stand", "attack", "hurt", "die"};
inline constexpr const char* kWarriorAnimations[] = {"stand",    "run",           "attack_1",    "attack_2",
                                                     "attack_3", "attack_4",      "attack_5",    "hurt",
                                                     "skill",    "attack_effect", "skill_effect"};

// The animation of RoleStatus number s; null outside 1 … 14.
constexpr const char* animationName(int s) {
    return s >= 1 && s < kAnimationCount ? kAnimations[s] : nullptr;
}
// "model/<id>/": the folder of a model's (or a skill's hit effect's) sheets.
inline std::string modelFolder(int id) {
    return "model/" + std::to_string(id) + "/";
}
// "<id>_<animation>": the sheet's name without extension and the stem of its frame names.
inline std::string modelStem(int id, std::string_view animation) {
    return std::to_string(id) + "_" + std::string(animation);
}
// The property list of an animation of a model.
inline std::string modelSheet(int id, std::string_view animation) {
    return modelFolder(id) + modelStem(id, animation) + ".plist";
}
// The picture of an animation of a model.
inline std::string modelTexture(int id, std::string_view animation) {
    return modelFolder(id) + modelStem(id, animation) + ".png";
}

// ---- Bitmap fonts (each .fnt names its page pictures beside it).

inline constexpr const char* kComboFont = "font/font_combo.fnt";
inline constexpr const char* kCommonFont = "font/font_common.fnt";
inline constexpr const char* kGoldFont = "font/font_gold.fnt";
inline constexpr const char* kKillFont = "font/font_kill.fnt";
inline constexpr const char* kSkillNameFont = "font/font_skillName.fnt";
inline constexpr const char* kTaskFont = "font/font_task.fnt";
inline constexpr const char* kTitleFont = "font/font_title.fnt";
inline constexpr const char* kTitle2Font = "font/font_title_2.fnt";
inline constexpr const char* kUiFont = "font/font_ui.fnt";
inline constexpr const char* kUiTitleFont = "font/font_uiTitle.fnt";
inline constexpr const char* kYellowNumFont = "font/font_yellowNum.fnt";

inline constexpr const char* kFonts[] = {kComboFont,     kCommonFont,  kGoldFont,     kKillFont,
                                         kSkillNameFont, kTaskFont,    kTitleFont,    kTitle2Font,
                                         kUiFont,        kUiTitleFont, kYellowNumFont};
// The text face every label without a bitmap font draws with (the engine's FontCache::kDefaultFontAsset).
inline constexpr const char* kDefaultFont = "font/default.ttc";

// ---- Particle files: an emitter property list and its texture, both under kParticleFolder, by the names the
// particle manager is asked for.

inline constexpr const char* kParticleFolder = "particleFile/";

struct Particle {
    const char* name;     // the property list, under kParticleFolder
    const char* texture;  // its textureFileName, beside it
};

// The spark that flies from a fallen soldier to the anger gauge.
inline constexpr Particle kAngerParticle{"angerEffect.plist", "angerEffect.png"};

inline constexpr Particle kParticles[] = {kAngerParticle};

// A file under kParticleFolder.
inline std::string particlePath(std::string_view name) {
    return kParticleFolder + std::string(name);
}

// ---- Music (looping) and effects (played once).

inline constexpr const char* kChapterMusic = "sound/music_chapter.mp3";
inline constexpr const char* kCreateCharacterMusic = "sound/music_createCharacter.mp3";
// The fight, troops and general music each come in variants 1 … kMusicVariants; a fight draws one of each.
inline constexpr int kMusicVariants = 2;
inline std::string fightMusic(int n) {
    return "sound/music_fight" + std::to_string(n) + ".mp3";
}
inline std::string troopsMusic(int n) {
    return "sound/music_troops" + std::to_string(n) + ".mp3";
}
inline std::string bossMusic(int n) {
    return "sound/music_boss" + std::to_string(n) + ".mp3";
}

inline constexpr const char* kAttackSound = "sound/sound_fight_attack.mp3";
inline constexpr const char* kHurtSound = "sound/sound_fight_hurt.mp3";
inline constexpr const char* kMoneySound = "sound/sound_money.mp3";
inline constexpr const char* kDeadSound = "sound/sound_fight_male_dead.wav";  // the one WAV
// The sound of a skill, by skill id.
inline std::string skillSound(int skill) {
    return "sound/sound_skill_" + std::to_string(skill) + ".mp3";
}

// Every music file: each variant of the numbered ones, then the fixed ones.
inline std::vector<std::string> musicFiles() {
    std::vector<std::string> files;
    for (auto numbered : {fightMusic, troopsMusic, bossMusic})
        for (int n = 1; n <= kMusicVariants; ++n) files.push_back(numbered(n));
    files.push_back(kChapterMusic);
    files.push_back(kCreateCharacterMusic);
    return files;
}
// The effects not tied to a skill.
inline constexpr const char* kEffectSounds[] = {kAttackSound, kHurtSound, kMoneySound, kDeadSound};

// ---- The content the bake copies beside the assets.

inline constexpr const char* kTablesFolder = "xml/";  // the content tables, by file name
// Every table the game reads, by file name under kTablesFolder, in alphabetical order (the table fuzzer's
// first input byte picks one by its place here, and its seed corpus is written in the same order).
inline constexpr const char* kTables[] = {"BaseFormation.xml", "DailyTasks.xml",   "LoginReward.xml",
                                          "ModelConfig.xml",   "Role.xml",         "Scenes.xml",
                                          "Skill.xml",         "Soldier.xml",      "SystemConfig.xml",
                                          "Title.xml",         "TreasureBowl.xml", "WheelOfFortune.xml"};
inline constexpr const char* kLanguageFile = "language/conf_lang.txt";

}  // namespace assets
