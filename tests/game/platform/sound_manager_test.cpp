// Music and effect file names, played through the null audio backend.
#include "game/platform/sound_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/services/audio.h"
#include "engine/services/settings_store.h"

namespace {
class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        audio_ = std::make_shared<engine::NullAudio>();
        engine::Audio::install(audio_);
    }
    void TearDown() override { engine::Audio::install(nullptr); }
    std::shared_ptr<engine::NullAudio> audio_;
};
}  // namespace

TEST_F(Sound, WithNoStoredSettingsBothVolumesStartAtHalf) {
    SoundManager::getInstance();
    EXPECT_FLOAT_EQ(audio_->getMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio_->getEffectsVolume(), 0.5f);
}

TEST_F(Sound, StoredVolumesAreAppliedAtCreation) {
    engine::SettingsStore::getInstance()->setFloat("gameSetMusicVolume", 0.2f);
    engine::SettingsStore::getInstance()->setFloat("gameSetSoundVolume", 0.9f);
    SoundManager::getInstance();
    EXPECT_FLOAT_EQ(audio_->getMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(audio_->getEffectsVolume(), 0.9f);
    // Read once: later changes are the settings screen's to apply.
    engine::SettingsStore::getInstance()->setFloat("gameSetMusicVolume", 1.0f);
    SoundManager::getInstance()->playChapterMusic();
    EXPECT_FLOAT_EQ(audio_->getMusicVolume(), 0.2f);
}

TEST_F(Sound, EveryMusicFileLoops) {
    SoundManager* s = SoundManager::getInstance();
    struct Case {
        std::function<void()> play;
        const char* file;
    };
    const Case cases[] = {
        {[s] { s->playFightMusic(1); }, "sound/music_fight1.mp3"},
        {[s] { s->playFightMusic(2); }, "sound/music_fight2.mp3"},
        {[s] { s->playChapterMusic(); }, "sound/music_chapter.mp3"},
        {[s] { s->playCreateCharacter(); }, "sound/music_createCharacter.mp3"},
        {[s] { s->playTroopsMusic(2); }, "sound/music_troops2.mp3"},
        {[s] { s->playBossMusic(1); }, "sound/music_boss1.mp3"},
        {[s] { s->playMusic(GameMusic_boss, 2); }, "sound/music_boss2.mp3"},
    };
    for (const auto& c : cases) {
        audio_->clearCalls();
        c.play();
        ASSERT_EQ(audio_->calls().size(), 1u) << c.file;
        EXPECT_EQ(audio_->calls()[0].what, "playMusic");
        EXPECT_EQ(audio_->calls()[0].path, c.file);
        EXPECT_EQ(audio_->calls()[0].value, 1.0f) << "loops";
        EXPECT_EQ(audio_->currentMusic(), c.file);
    }
}

TEST_F(Sound, EveryEffectFilePlaysOnce) {
    SoundManager* s = SoundManager::getInstance();
    struct Case {
        std::function<void()> play;
        const char* file;
    };
    const Case cases[] = {
        {[s] { s->playFightAttack(); }, "sound/sound_fight_attack.mp3"},
        {[s] { s->playFightHurt(); }, "sound/sound_fight_hurt.mp3"},
        {[s] { s->playFightDead(); }, "sound/sound_fight_male_dead.wav"},
        {[s] { s->playFightSkill(30003); }, "sound/sound_skill_30003.mp3"},
        {[s] { s->playGainMoney(); }, "sound/sound_money.mp3"},
        {[s] { s->playFightSound(GameFightSound_skill, 30006); }, "sound/sound_skill_30006.mp3"},
    };
    for (const auto& c : cases) {
        audio_->clearCalls();
        c.play();
        ASSERT_EQ(audio_->calls().size(), 1u) << c.file;
        EXPECT_EQ(audio_->calls()[0].what, "playEffect");
        EXPECT_EQ(audio_->calls()[0].path, c.file);
    }
}

TEST_F(Sound, TheBossMusicReplacesTheFightMusicAndASkillSoundKeepsIt) {
    SoundManager* s = SoundManager::getInstance();
    s->playFightMusic(2);
    EXPECT_EQ(audio_->currentMusic(), "sound/music_fight2.mp3");
    s->playBossMusic(1);
    EXPECT_EQ(audio_->currentMusic(), "sound/music_boss1.mp3");
    EXPECT_TRUE(audio_->isMusicPlaying());
    s->playFightSkill(30003);
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->currentMusic(), "sound/music_boss1.mp3");
    s->stopMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
}
