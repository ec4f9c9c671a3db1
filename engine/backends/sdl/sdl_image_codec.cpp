// Decoding through SDL2_image: bytes to a surface, converted to RGBA32 and copied out row by row.
#include "engine/backends/sdl/sdl_image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

SdlImageCodec::SdlImageCodec() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

std::optional<ImageDecoder::Image> SdlImageCodec::decode(const std::vector<unsigned char>& bytes, int maxSide,
                                                         std::string* error) const {
    auto fail = [&](const std::string& why) -> std::optional<ImageDecoder::Image> {
        if (error) *error = why;
        return std::nullopt;
    };
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return fail(SDL_GetError());
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return fail(IMG_GetError());
    if (loaded->w > maxSide || loaded->h > maxSide) {
        // A format whose size is not read ahead: refused all the same, once decoded.
        const int w = loaded->w, h = loaded->h;
        SDL_FreeSurface(loaded);
        return fail(ImageDecoder::tooLargeReason(static_cast<uint64_t>(w), static_cast<uint64_t>(h)));
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return fail(SDL_GetError());

    ImageDecoder::Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(rgbaBytes(rgba->w, rgba->h));
    SDL_LockSurface(rgba);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * row,
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
