// Music and effects by role, played through the null audio backend.
#include "game/platform/sound_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/services/audio.h"
#include "engine/services/settings_store.h"
#include "game/data/asset_manifest.h"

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

// Each role plays the manifest's file for it (whose existence the manifest test checks): music loops,
// effects play once.
TEST_F(Sound, EachRolePlaysItsManifestFileMusicLoopingAndEffectsOnce) {
    SoundManager* s = SoundManager::getInstance();
    struct Case {
        std::function<void()> play;
        std::string file;
        bool music;
    };
    const Case cases[] = {
        {[s] { s->playFightMusic(1); }, assets::fightMusic(1), true},
        {[s] { s->playFightMusic(2); }, assets::fightMusic(2), true},
        {[s] { s->playChapterMusic(); }, assets::kChapterMusic, true},
        {[s] { s->playCreateCharacter(); }, assets::kCreateCharacterMusic, true},
        {[s] { s->playTroopsMusic(2); }, assets::troopsMusic(2), true},
        {[s] { s->playBossMusic(1); }, assets::bossMusic(1), true},
        {[s] { s->playMusic(GameMusic_boss, 2); }, assets::bossMusic(2), true},
        {[s] { s->playFightAttack(); }, assets::kAttackSound, false},
        {[s] { s->playFightHurt(); }, assets::kHurtSound, false},
        {[s] { s->playFightDead(); }, assets::kDeadSound, false},
        {[s] { s->playFightSkill(30003); }, assets::skillSound(30003), false},
        {[s] { s->playGainMoney(); }, assets::kMoneySound, false},
        {[s] { s->playFightSound(GameFightSound_skill, 30006); }, assets::skillSound(30006), false},
    };
    for (const auto& c : cases) {
        audio_->clearCalls();
        c.play();
        ASSERT_EQ(audio_->calls().size(), 1u) << c.file;
        EXPECT_EQ(audio_->calls()[0].what, c.music ? "playMusic" : "playEffect") << c.file;
        EXPECT_EQ(audio_->calls()[0].path, c.file);
        if (c.music) {
            EXPECT_EQ(audio_->calls()[0].value, 1.0f) << "loops";
            EXPECT_EQ(audio_->currentMusic(), c.file);
        }
    }
}

TEST_F(Sound, TheBossMusicReplacesTheFightMusicAndASkillSoundKeepsIt) {
    SoundManager* s = SoundManager::getInstance();
    s->playFightMusic(2);
    EXPECT_EQ(audio_->currentMusic(), assets::fightMusic(2));
    s->playBossMusic(1);
    EXPECT_EQ(audio_->currentMusic(), assets::bossMusic(1));
    EXPECT_TRUE(audio_->isMusicPlaying());
    s->playFightSkill(30003);
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->currentMusic(), assets::bossMusic(1));
    s->stopMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
}
