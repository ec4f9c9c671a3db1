// Block peak detection, a gain ramp across the block and a hard stop at the ceiling for the ramp's start.
#include "engine/services/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Time the gain takes to climb most of the way back to 1 after a loud moment.
constexpr float kReleaseSeconds = 0.5f;
// Frames over which the gain falls to a lower level (about 1.5 ms at 44.1 kHz).
constexpr size_t kAttackFrames = 64;
}  // namespace

void MixLimiter::process(float* samples, size_t frames, int channels, int rate) {
    if (frames == 0 || channels <= 0) return;
    const size_t count = frames * static_cast<size_t>(channels);
    float peak = 0;
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
    // Climb back toward 1 by the share of the release time this block lasts, then no further than the
    // block's peak allows.
    const float share = std::min(
        1.0f, static_cast<float>(frames) / (static_cast<float>(std::max(rate, 1)) * kReleaseSeconds));
    float target = gain_ + (1 - gain_) * share;
    if (peak * target > kCeiling) target = kCeiling / peak;
    // Glide from the last gain to the new one, so the gain never jumps within the sound: quickly when it
    // falls (the first samples of a block may already be loud), over the whole block when it climbs. Where
    // the glide still starts too high for a sample, that sample stops at the ceiling.
    const size_t glide = target < gain_ ? std::min(frames, kAttackFrames) : frames;
    for (size_t f = 0; f < frames; ++f) {
        const float g = f < glide
                            ? gain_ + (target - gain_) * static_cast<float>(f + 1) / static_cast<float>(glide)
                            : target;
        for (int c = 0; c < channels; ++c) {
            float& s = samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            s = std::clamp(s * g, -kCeiling, kCeiling);
        }
    }
    gain_ = target;
}

}  // namespace engine
