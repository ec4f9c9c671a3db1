// Sound: WAV headers that match their data, MP3 streams of the expected length, and music loops of a
// sensible length and level.
#include "sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/data/asset_manifest.h"
#include "game/data/skill_id.h"

namespace {

using namespace assetgen;

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16)) |
           (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(Sound, WavHeaderDescribesItsData) {
    std::vector<float> pcm = synthEffect(assets::kDeadSound);
    std::vector<uint8_t> wav = encodeWav(pcm);
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(le32(wav, 24), static_cast<uint32_t>(kSampleRate));
    EXPECT_EQ(le32(wav, 40), pcm.size() * 2);
    EXPECT_EQ(wav.size(), 44 + pcm.size() * 2);
}

TEST(Sound, Mp3StreamCoversTheWholeSound) {
    std::vector<float> pcm = synthMusic(assets::fightMusic(1));
    double seconds = double(pcm.size()) / kSampleRate;
    EXPECT_GE(seconds, 8.0);
    EXPECT_LE(seconds, 16.5);
    std::vector<uint8_t> mp3 = encodeMp3(pcm);
    // Walk the MPEG-2 layer III frames (576 samples each at 22.05 kHz, 64 kbps).
    size_t at = 0, frames = 0;
    while (at + 4 <= mp3.size()) {
        ASSERT_EQ(mp3[at], 0xff) << "frame " << frames;
        ASSERT_EQ(mp3[at + 1] & 0xe0, 0xe0) << "frame " << frames;
        bool padding = (mp3[at + 2] >> 1) & 1;
        size_t len = 72 * 64000 / kSampleRate + (padding ? 1 : 0);
        at += len;
        ++frames;
    }
    double encoded = static_cast<double>(frames) * 576.0 / kSampleRate;
    EXPECT_NEAR(encoded, seconds, 0.2);
}

TEST(Sound, MusicAndEffectsAreAudibleWithoutClipping) {
    const std::vector<std::string> music = assets::musicFiles();
    std::vector<std::string> names = music;
    for (const char* e : {assets::kAttackSound, assets::kHurtSound, assets::kMoneySound}) names.push_back(e);
    for (SkillId skill : kAllSkillIds) names.push_back(assets::skillSound(tableId(skill)));
    for (const std::string& n : names) {
        const bool loop = std::find(music.begin(), music.end(), n) != music.end();
        std::vector<float> pcm = loop ? synthMusic(n) : synthEffect(n);
        double peak = 0, sum = 0;
        for (float v : pcm)
            peak = std::max(peak, double(std::fabs(v))),
            sum += static_cast<double>(v) * static_cast<double>(v);
        double rms = std::sqrt(sum / static_cast<double>(pcm.size()));
        EXPECT_LE(peak, 1.0) << n;
        EXPECT_GT(rms, 0.03) << n;
    }
    // Variants differ.
    EXPECT_NE(synthMusic(assets::fightMusic(1)), synthMusic(assets::fightMusic(2)));
}

}  // namespace
