// Music and effect file names.
#include "game/platform/sound_manager.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/services/audio.h"
#include "engine/services/settings_store.h"

namespace {
std::string numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}
}  // namespace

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
            file = numbered("sound/music_fight%d.mp3", n);
            break;
        case GameMusic_chapter:
            file = "sound/music_chapter.mp3";
            break;
        case GameMusic_createCharacter:
            file = "sound/music_createCharacter.mp3";
            break;
        case GameMusic_troops:
            file = numbered("sound/music_troops%d.mp3", n);
            break;
        case GameMusic_boss:
            file = numbered("sound/music_boss%d.mp3", n);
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
            file = "sound/sound_fight_attack.mp3";
            break;
        case GameFightSound_hurt:
            file = "sound/sound_fight_hurt.mp3";
            break;
        case GameFightSound_dead:
            file = "sound/sound_fight_male_dead.wav";
            break;
        case GameFightSound_skill:
            file = numbered("sound/sound_skill_%d.mp3", n);
            break;
        case GameFightSound_money:
            file = "sound/sound_money.mp3";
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
