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
    quantize(image.rgba, format);
    return image;
}

void ImageDecoder::quantize(std::vector<uint8_t>& rgba, PixelFormat format) {
    if (format != PixelFormat::RGBA4444) return;
    for (uint8_t& c : rgba) {
        int four = (c * 15 + 127) / 255;
        c = static_cast<uint8_t>(four * 17);
    }
}

}  // namespace engine
