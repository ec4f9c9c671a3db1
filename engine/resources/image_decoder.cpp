// Image decoding through SDL2_image, converted to RGBA byte order.
#include "engine/resources/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

std::optional<ImageDecoder::Image> ImageDecoder::decode(const std::vector<unsigned char>& bytes,
                                                        PixelFormat format, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Image> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.empty()) return fail("empty file");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return fail(SDL_GetError());
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return fail(IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return fail(SDL_GetError());

    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.rgba.data() + y * row, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    quantize(image.rgba, image.width, format);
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
