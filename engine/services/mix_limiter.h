// A peak limiter for the final float mix: keeps every sample below a ceiling under full scale, so a crowd of
// effects over the music gets quieter for a moment instead of clipping. Its gain falls within a millisecond
// or two to what the loudest sample of a block allows and climbs back to 1 over about half a second.
#pragma once

#include <cstddef>

namespace engine {

class MixLimiter {
  public:
    // Samples never leave [-ceiling, ceiling].
    static constexpr float kCeiling = 0.89f;  // about -1 dBFS

    // Limits a block of interleaved samples in place; frames × channels samples, at rate frames a second.
    void process(float* samples, size_t frames, int channels, int rate);
    // The gain the last block ended with (1 while nothing was loud).
    float gain() const { return gain_; }

  private:
    float gain_ = 1;
};

}  // namespace engine
