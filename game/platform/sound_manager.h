// The one place that picks the game's audio files (named by the asset manifest): music and effects are asked
// for by role and played through engine::Audio::current(). Creation applies the two stored volumes.
#pragma once

#include "game/data/singleton.h"

enum GameMusic {
    GameMusic_fight = 0,
    GameMusic_chapter = 1,
    GameMusic_createCharacter = 2,
    GameMusic_troops = 3,
    GameMusic_boss = 4
};

enum GameFightSound {
    GameFightSound_attack = 0,
    GameFightSound_hurt = 1,
    GameFightSound_dead = 2,
    GameFightSound_skill = 3,
    GameFightSound_money = 4
};

class SoundManager : public Singleton<SoundManager> {
  public:
    // Applies "gameSetMusicVolume" and "gameSetSoundVolume" (default 0.5) from the settings store.
    bool init();

    // Starts the music's file as the looping background track (n formats the numbered names).
    void playMusic(GameMusic music, int n = 0);
    // Plays the effect's file once (n formats the skill sound's name).
    void playFightSound(GameFightSound sound, int n = 0);
    void stopMusic();

    void playFightMusic(int n) { playMusic(GameMusic_fight, n); }
    void playChapterMusic() { playMusic(GameMusic_chapter); }
    void playCreateCharacter() { playMusic(GameMusic_createCharacter); }
    void playTroopsMusic(int n) { playMusic(GameMusic_troops, n); }
    void playBossMusic(int n) { playMusic(GameMusic_boss, n); }

    void playFightAttack() { playFightSound(GameFightSound_attack); }
    void playFightHurt() { playFightSound(GameFightSound_hurt); }
    void playFightDead() { playFightSound(GameFightSound_dead); }
    void playFightSkill(int skillId) { playFightSound(GameFightSound_skill, skillId); }
    void playGainMoney() { playFightSound(GameFightSound_money); }

  private:
    friend class Singleton<SoundManager>;
    SoundManager() = default;
};
