// Image decoding: the size limit read from PNG and JPEG headers, the installed codec, and the reduction to
// the texture's pixel format.
#include "engine/resources/image_decoder.h"

#include <cstring>
#include <utility>

namespace engine {
namespace {
// Written at start-up, before any decoding thread runs; read by every decode after. Never destroyed: the
// texture loader's threads may still be decoding while the process exits.
std::shared_ptr<const ImageDecoder::Codec>& installedCodec() {
    static auto* codec = new std::shared_ptr<const ImageDecoder::Codec>();
    return *codec;
}

uint32_t bigEndian(const std::vector<unsigned char>& b, size_t at, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v = (v << 8) | b[at + i];
    return v;
}

// The width and height a PNG or JPEG file declares, read from its header without decoding; nothing for other
// formats or a header cut short.
std::optional<std::pair<uint32_t, uint32_t>> declaredSize(const std::vector<unsigned char>& b) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0 && std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
        return std::make_pair(bigEndian(b, 16, 4), bigEndian(b, 20, 4));
    }
    if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        // Walk the segments to the first start-of-frame marker (C0-CF, but not C4, C8 or CC).
        size_t at = 2;
        while (at + 9 < b.size() && b[at] == 0xff) {
            const unsigned char marker = b[at + 1];
            const size_t length = bigEndian(b, at + 2, 2);
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
                return std::make_pair(bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2));
            }
            at += 2 + length;
        }
    }
    return std::nullopt;
}
}  // namespace

void ImageDecoder::install(std::shared_ptr<const Codec> codec) {
    installedCodec() = std::move(codec);
}

std::string ImageDecoder::tooLargeReason(uint64_t w, uint64_t h) {
    return "an image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
           std::to_string(kMaxSide) + " a side; not decoded";
}

std::optional<ImageDecoder::Image> ImageDecoder::decode(const std::vector<unsigned char>& bytes,
                                                        PixelFormat format, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Image> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.empty()) return fail("empty file");
    if (auto size = declaredSize(bytes); size && (size->first > static_cast<uint32_t>(kMaxSide) ||
                                                  size->second > static_cast<uint32_t>(kMaxSide))) {
        return fail(tooLargeReason(size->first, size->second));
    }
    const Codec* codec = installedCodec().get();
    if (!codec) return fail("no image codec installed");
    std::optional<Image> image = codec->decode(bytes, kMaxSide, error);
    if (image) quantize(image->rgba, image->width, format);
    return image;
}

void ImageDecoder::quantize(std::vector<uint8_t>& rgba, int width, PixelFormat format) {
    if (format != PixelFormat::RGBA4444 || width <= 0) return;
    // Bayer thresholds: neighbouring pixels round at different points, so over any 4 × 4 block the levels
    // average out to the source value.
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const size_t pixels = rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        const size_t x = i % static_cast<size_t>(width), y = i / static_cast<size_t>(width);
        // level = floor(c × 15 / 255 + (b + 0.5) / 16), in integers: the threshold lies strictly inside
        // (0, 1), so 0, 255 and every multiple of 17 keep their value.
        const int threshold = (2 * kBayer[y % 4][x % 4] + 1) * 255;
        for (size_t k = 0; k < 4; ++k) {
            uint8_t& c = rgba[i * 4 + k];
            const int level = (c * 15 * 32 + threshold) / (255 * 32);
            c = static_cast<uint8_t>(level * 17);
        }
    }
}

}  // namespace engine
