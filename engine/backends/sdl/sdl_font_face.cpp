// SDL2_ttf's calls behind FontFace.
#include "engine/backends/sdl/sdl_font_face.h"

#include <SDL_ttf.h>

namespace engine {

SdlFontFace::~SdlFontFace() {
    TTF_CloseFont(font_);
}

int SdlFontFace::lineSkip() const {
    return TTF_FontLineSkip(font_);
}

int SdlFontFace::measure(const std::string& utf8) const {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) == 0 ? w : 0;
}

void SdlFontFace::draw(const std::string& utf8, const std::function<void(const Pixels&)>& use) const {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, utf8.c_str(), {255, 255, 255, 255});
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba) use({static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch});
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(rendered);
}

}  // namespace engine
