// Music and effects by role, with their files from the asset manifest.
#include "game/platform/sound_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/settings_store.h"
#include "game/data/asset_manifest.h"

bool SoundManager::init() {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    engine::Audio& audio = engine::Audio::current();
    audio.setMusicVolume(settings->getFloat("gameSetMusicVolume", 0.5f));
    audio.setEffectsVolume(settings->getFloat("gameSetSoundVolume", 0.5f));
    return true;
}

void SoundManager::playMusic(GameMusic music, int n) {
    std::string file;
    switch (music) {
        case GameMusic_fight:
            file = assets::fightMusic(n);
            break;
        case GameMusic_chapter:
            file = assets::kChapterMusic;
            break;
        case GameMusic_createCharacter:
            file = assets::kCreateCharacterMusic;
            break;
        case GameMusic_troops:
            file = assets::troopsMusic(n);
            break;
        case GameMusic_boss:
            file = assets::bossMusic(n);
            break;
        default:
            ENGINE_LOG("SoundManager: no music %d", static_cast<int>(music));
            return;
    }
    engine::Audio::current().playMusic(file, true);
}

void SoundManager::playFightSound(GameFightSound sound, int n) {
    std::string file;
    switch (sound) {
        case GameFightSound_attack:
            file = assets::kAttackSound;
            break;
        case GameFightSound_hurt:
            file = assets::kHurtSound;
            break;
        case GameFightSound_dead:
            file = assets::kDeadSound;
            break;
        case GameFightSound_skill:
            file = assets::skillSound(n);
            break;
        case GameFightSound_money:
            file = assets::kMoneySound;
            break;
        default:
            ENGINE_LOG("SoundManager: no effect %d", static_cast<int>(sound));
            return;
    }
    engine::Audio::current().playEffect(file);
}

void SoundManager::stopMusic() {
    engine::Audio::current().stopMusic();
}
