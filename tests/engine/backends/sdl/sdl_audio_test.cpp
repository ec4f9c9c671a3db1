// SdlAudio on SDL's dummy audio driver (a real mixer without a sound card) and on a machine without any audio
// device: sounds are found through the file system and cached, missing or broken files log once and play
// nothing (so do huge ones), music loops, pauses and stops, volumes stay within 0 … 1.
#include "engine/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

TEST_F(SdlAudioDummyDevice, OnlyAFewCopiesOfOneEffectSoundAtOnce) {
    writeWav(root_ / "sound" / "sound_money.wav", 22050);  // a second long: still playing below
    engine::SdlAudio audio;
    ASSERT_TRUE(audio.isAvailable());
    int played = 0;
    for (int i = 0; i < 8; ++i) played += audio.playEffect("sound/sound_money.wav") != 0;
    EXPECT_EQ(played, engine::SdlAudio::kMaxSameEffect);
    EXPECT_NE(audio.playEffect("sound/sound_fight_male_dead.wav"), 0u) << "another effect still plays";
    audio.stopAllEffects();
    EXPECT_NE(audio.playEffect("sound/sound_money.wav"), 0u) << "room again once the copies end";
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

// A sound file of gigabytes (sparse here: a real header, then nothing) would crash the mixer or hold the game
// for seconds while it decodes: it is refused with one log line and plays nothing.
TEST_F(SdlAudioDummyDevice, HugeSoundsAreRefusedWithOneLogLine) {
    writeWav(root_ / "sound" / "huge_effect.wav", 2205);
    fs::resize_file(root_ / "sound" / "huge_effect.wav", std::uintmax_t{5} << 30);
    writeWav(root_ / "sound" / "huge_music.wav", 2205);
    fs::resize_file(root_ / "sound" / "huge_music.wav", std::uintmax_t{3} << 30);
    engine::SdlAudio audio;
    ASSERT_TRUE(audio.isAvailable());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.playEffect("sound/huge_effect.wav"), 0u);
        audio.playMusic("sound/huge_music.wav");
        EXPECT_FALSE(audio.isMusicPlaying());
    }
    for (const char* path : {"sound/huge_effect.wav", "sound/huge_music.wav"}) {
        EXPECT_EQ(linesWith(path), 1u) << path;
        EXPECT_EQ(linesWith(std::string(path) + " (larger than"), 1u) << path;
    }
    EXPECT_NE(audio.playEffect("sound/sound_fight_male_dead.wav"), 0u) << "other sounds still play";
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
    EXPECT_EQ(Mix_Volume(0, -1), 32);  // effects mix at half of their volume
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}};
    for (auto [asked, kept] : cases) {
        audio.setMusicVolume(asked);
        audio.setEffectsVolume(asked);
        EXPECT_FLOAT_EQ(audio.getMusicVolume(), kept) << asked;
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), kept) << asked;
        EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(kept * MIX_MAX_VOLUME)) << asked;
    }
}

// A busy fight played through SDL's disk driver, which writes what the device would play to a file: the fight
// music and, every 20 ms for two seconds, a strike, two soldiers falling, three coins and now and then a
// skill, with both volumes at the given level. Returns the share of samples at full scale (clipped) and the
// loudest sample, or nothing when the device cannot be opened.
struct MixFigures {
    double clipped = 0;
    double atCeiling = 0;  // held at the limiter's ceiling
    double peak = 0;
    size_t samples = 0;
};

std::optional<MixFigures> playBusyFight(const fs::path& output, float volume) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    engine::FileSystem::getInstance()->setResourceRoot(TESSARIND_ASSETS_DIR);
    Uint16 format = 0;
    {
        engine::SdlAudio audio;
        if (!audio.isAvailable()) return std::nullopt;
        int rate = 0, channels = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        audio.setMusicVolume(volume);
        audio.setEffectsVolume(volume);
        audio.playMusic("sound/music_fight1.mp3");
        for (int frame = 0; frame < 100; ++frame) {
            audio.playEffect("sound/sound_fight_attack.mp3");
            for (int i = 0; i < 2; ++i) audio.playEffect("sound/sound_fight_male_dead.wav");
            for (int i = 0; i < 3; ++i) audio.playEffect("sound/sound_money.mp3");
            if (frame % 25 == 0) audio.playEffect("sound/sound_skill_30003.mp3");
            if (frame % 5 == 0) audio.playEffect("sound/sound_fight_hurt.mp3");
            SDL_Delay(20);
        }
    }  // closing the device flushes the file
    std::ifstream in(output, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MixFigures f;
    size_t clipped = 0, held = 0;
    auto count = [&](double v) {
        ++f.samples;
        f.peak = std::max(f.peak, std::fabs(v));
        clipped += std::fabs(v) >= 1.0;
        held += std::fabs(v) >= static_cast<double>(engine::MixLimiter::kCeiling) - 1e-6;
    };
    if (format == AUDIO_F32SYS) {
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            float v;
            std::memcpy(&v, bytes.data() + i, 4);
            count(static_cast<double>(v));
        }
    } else if (format == AUDIO_S16SYS) {
        for (size_t i = 0; i + 2 <= bytes.size(); i += 2) {
            int16_t v;
            std::memcpy(&v, bytes.data() + i, 2);
            count(v >= 32767 || v <= -32767 ? 1.0 : v / 32768.0);
        }
    }
    if (f.samples > 0) {
        f.clipped = static_cast<double>(clipped) / static_cast<double>(f.samples);
        f.atCeiling = static_cast<double>(held) / static_cast<double>(f.samples);
    }
    return f;
}

TEST_F(SdlAudioTest, ABusyFightMixNeverReachesFullScale) {
    for (float volume : {0.5f, 1.0f}) {  // the volumes a new player starts with, and both at the top
        SCOPED_TRACE(volume);
        const auto figures = playBusyFight(root_ / "mix.raw", volume);
        if (!figures) GTEST_SKIP() << "no disk audio driver";
        ASSERT_GT(figures->samples, 44100u) << "at least a second of sound";
        std::printf(
            "busy fight mix at volume %.1f: %zu samples, %.3f %% at full scale, %.3f %% at the ceiling, "
            "peak %.3f\n",
            static_cast<double>(volume), figures->samples, 100 * figures->clipped, 100 * figures->atCeiling,
            figures->peak);
        EXPECT_EQ(figures->clipped, 0.0);
        EXPECT_LT(figures->peak, 1.0);
        EXPECT_LT(figures->atCeiling, 0.001)
            << "the limiter turns the level down rather than cutting peaks off";
        EXPECT_GT(figures->peak, 0.25 * static_cast<double>(volume)) << "the mix is heard, not silenced";
    }
}

}  // namespace
