// The limiter on the final mix: quiet sound passes untouched, a sum far over full scale stays under the
// ceiling without a jump in the gain, and the gain comes back once the mix is quiet again.
#include "engine/services/mix_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
using engine::MixLimiter;

constexpr int kRate = 44100;

// A stereo block of a 440 Hz tone of the given amplitude.
std::vector<float> tone(size_t frames, float amplitude, size_t start = 0) {
    std::vector<float> block(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        const float v = amplitude * std::sin(2 * 3.14159265f * 440 * static_cast<float>(start + f) / kRate);
        block[2 * f] = block[2 * f + 1] = v;
    }
    return block;
}

float peakOf(const std::vector<float>& block) {
    float peak = 0;
    for (float v : block) peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST(MixLimiterTest, QuietSoundPassesUntouched) {
    MixLimiter limiter;
    std::vector<float> block = tone(1024, 0.6f);
    const std::vector<float> before = block;
    limiter.process(block.data(), 1024, 2, kRate);
    EXPECT_EQ(block, before);
    EXPECT_FLOAT_EQ(limiter.gain(), 1);
}

TEST(MixLimiterTest, LoudSumsStayUnderTheCeilingAndTheGainComesBack) {
    MixLimiter limiter;
    // Rising, so that each case starts where the last one left the gain.
    struct Case {
        float amplitude;
    } loud[] = {{0.95f}, {1.0f}, {2.5f}, {7.0f}};
    size_t at = 0;
    for (const Case& c : loud) {
        SCOPED_TRACE(c.amplitude);
        for (int b = 0; b < 10; ++b, at += 1024) {
            std::vector<float> block = tone(1024, c.amplitude, at);
            limiter.process(block.data(), 1024, 2, kRate);
            EXPECT_LE(peakOf(block), MixLimiter::kCeiling);
            EXPECT_GT(peakOf(block), 0.5f * MixLimiter::kCeiling) << "limited, not silenced";
        }
    }
    EXPECT_LT(limiter.gain(), 1.0f);
    // Two seconds of quiet sound bring the gain back to (nearly) 1.
    for (int b = 0; b < 86; ++b, at += 1024) {
        std::vector<float> block = tone(1024, 0.1f, at);
        limiter.process(block.data(), 1024, 2, kRate);
    }
    EXPECT_GT(limiter.gain(), 0.95f);
}

TEST(MixLimiterTest, TheGainGlidesWithinABlock) {
    MixLimiter limiter;
    std::vector<float> flat(1024 * 2, 0.5f);
    limiter.process(flat.data(), 1024, 2, kRate);
    std::vector<float> loud(1024 * 2, 3.0f);
    limiter.process(loud.data(), 1024, 2, kRate);
    // Sample to sample the level moves by a small step, not from full level to a third at once.
    float worstStep = 0;
    for (size_t i = 2; i < loud.size(); i += 2)
        worstStep = std::max(worstStep, std::fabs(loud[i] - loud[i - 2]));
    EXPECT_LE(loud.back(), MixLimiter::kCeiling);
    EXPECT_LT(worstStep, 0.1f);
}

}  // namespace
