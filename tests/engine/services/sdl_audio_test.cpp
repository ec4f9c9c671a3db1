// SdlAudio on SDL's dummy audio driver (a real mixer without a sound card) and on a machine without any audio
// device: sounds are found through the file system and cached, missing or broken files log once and play
// nothing, music loops, pauses and stops, volumes stay within 0 … 1.
#include "engine/services/sdl_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/file_system.h"

namespace {
namespace fs = std::filesystem;

// A mono 16-bit PCM WAV file of a short tone.
void writeWav(const fs::path& file, int samples) {
    std::vector<int16_t> pcm(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        pcm[static_cast<size_t>(i)] = static_cast<int16_t>((i % 40 < 20) ? 3000 : -3000);
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2), rate = 22050, byteRate = rate * 2;
    uint32_t riffSize = 36 + dataBytes, fmtSize = 16;
    uint16_t format = 1, channels = 1, align = 2, bits = 16;
    std::ofstream out(file, std::ios::binary);
    auto put = [&](const void* p, size_t n) {
        out.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
    };
    put("RIFF", 4);
    put(&riffSize, 4);
    put("WAVE", 4);
    put("fmt ", 4);
    put(&fmtSize, 4);
    put(&format, 2);
    put(&channels, 2);
    put(&rate, 4);
    put(&byteRate, 4);
    put(&align, 2);
    put(&bits, 2);
    put("data", 4);
    put(&dataBytes, 4);
    put(pcm.data(), dataBytes);
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("sdl-audio-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "sound");
        writeWav(root_ / "sound" / "sound_fight_male_dead.wav", 2205);
        writeWav(root_ / "sound" / "music_chapter.wav", 22050 * 5);
        std::ofstream(root_ / "sound" / "broken.wav") << "not a sound at all";
        engine::FileSystem::getInstance()->setResourceRoot(root_.string());
        engine::Log::setSink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        engine::Log::setSink(nullptr);
        fs::remove_all(root_);
    }
    size_t linesWith(const std::string& text) const {
        size_t n = 0;
        for (const auto& l : lines_) n += l.find(text) != std::string::npos;
        return n;
    }
    fs::path root_;
    std::vector<std::string> lines_;
};

TEST_F(SdlAudioTest, WithoutADeviceItLogsOnceAndPlaysNothing) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::SdlAudio audio;
    audio.playMusic("sound/music_chapter.wav");
    EXPECT_FALSE(audio.isMusicPlaying());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(audio.playEffect("sound/sound_fight_male_dead.wav"), 0u);
    audio.pauseMusic();
    audio.resumeAllEffects();
    audio.stopMusic();
    audio.setMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.25f);
    EXPECT_FALSE(audio.isAvailable());
    EXPECT_EQ(linesWith("sound is off"), 1u);
    EXPECT_EQ(lines_.size(), 1u);
}

class SdlAudioDummyDevice : public SdlAudioTest {
  protected:
    void SetUp() override {
        SdlAudioTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

TEST_F(SdlAudioDummyDevice, EffectsAreFoundThroughTheFileSystemAndCached) {
    engine::SdlAudio audio;
    ASSERT_TRUE(audio.isAvailable()) << (lines_.empty() ? "" : lines_.front());
    EXPECT_NE(audio.playEffect("sound/sound_fight_male_dead.wav"), 0u);
    EXPECT_NE(audio.playEffect("sound/sound_fight_male_dead.wav"), 0u);
    audio.preloadEffect("sound/sound_fight_male_dead.wav");
    EXPECT_EQ(audio.cachedEffects(), 1u);
}

TEST_F(SdlAudioDummyDevice, MissingOrBrokenSoundsLogOncePerPathAndPlayNothing) {
    engine::SdlAudio audio;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.playEffect("sound/sound_skill_30003.mp3"), 0u);
        EXPECT_EQ(audio.playEffect("sound/broken.wav"), 0u);
    }
    audio.playMusic("sound/music_boss1.mp3");
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(linesWith("sound/sound_skill_30003.mp3"), 1u);
    EXPECT_EQ(linesWith("sound/broken.wav"), 1u);
    EXPECT_EQ(linesWith("sound/music_boss1.mp3"), 1u);
    EXPECT_EQ(audio.cachedEffects(), 0u);
}

TEST_F(SdlAudioDummyDevice, MusicLoopsPausesResumesAndIsReplaced) {
    engine::SdlAudio audio;
    audio.playMusic("sound/music_chapter.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    audio.pauseAllEffects();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isMusicPlaying());
    // A track that cannot be found still replaces the one playing.
    audio.playMusic("sound/music_fight2.mp3", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("sound/music_chapter.wav", true);
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SdlAudioDummyDevice, VolumesStayWithinZeroAndOneAndReachTheMixer) {
    engine::SdlAudio audio;
    // Volumes set before the device opens are applied when it opens.
    audio.setMusicVolume(0.25f);
    audio.setEffectsVolume(0.5f);
    ASSERT_TRUE(audio.isAvailable());
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}};
    for (auto [asked, kept] : cases) {
        audio.setMusicVolume(asked);
        audio.setEffectsVolume(asked);
        EXPECT_FLOAT_EQ(audio.getMusicVolume(), kept) << asked;
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), kept) << asked;
        EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(kept * MIX_MAX_VOLUME)) << asked;
    }
}

}  // namespace
