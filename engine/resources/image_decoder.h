// Turns image file bytes into straight-alpha RGBA8 pixels, in the pixel format textures keep, through the
// codec the host installs (SDL2_image's, from engine/backends/sdl); without one every image fails to decode.
// Safe to call from any thread once the codec is installed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/texture.h"

namespace engine {

class ImageDecoder {
  public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    // What reads the file formats: bytes to RGBA8 rows, top to bottom, with no padding.
    class Codec {
      public:
        virtual ~Codec() = default;
        // The pixels of the image, or nothing (error says why) when the bytes are no image it reads or one
        // wider or taller than maxSide (refused with tooLargeReason, before converting its pixels).
        virtual std::optional<Image> decode(const std::vector<unsigned char>& bytes, int maxSide,
                                            std::string* error) const = 0;
    };
    // Makes the codec the one every decode goes through; install it before the first image loads.
    static void install(std::shared_ptr<const Codec> codec);

    // The largest width and height decoded: a larger image would take gigabytes and seconds (a 16000 x 16000
    // one, 2 GB), and none of the game's pictures comes near it. PNG and JPEG sizes are read from the header,
    // before any decoding.
    static constexpr int kMaxSide = 8192;
    // Decodes the bytes; nothing when they are not an image, or one larger than kMaxSide a side. error (when
    // given) says why.
    static std::optional<Image> decode(const std::vector<unsigned char>& bytes, PixelFormat format,
                                       std::string* error = nullptr);
    // Why an image of w x h pixels is not decoded.
    static std::string tooLargeReason(uint64_t w, uint64_t h);
    // Reduces pixels (rows of width pixels) to what the format keeps: RGBA4444 takes every channel to 4 bits
    // (stored widened back to 8 bits, so the values are multiples of 17) through a 4 × 4 ordered dither, so a
    // gradient keeps its local average instead of breaking into bands. Values the format holds exactly stay.
    static void quantize(std::vector<uint8_t>& rgba, int width, PixelFormat format);
};

}  // namespace engine
