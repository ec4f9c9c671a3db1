// Starting SDL2_ttf and opening its fonts.
#include "engine/backends/sdl/sdl_font_rasterizer.h"

#include <SDL_ttf.h>

#include "engine/backends/sdl/sdl_font_face.h"

namespace engine {

bool SdlFontRasterizer::start(std::string& why) {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    why = TTF_GetError();
    return false;
}

std::unique_ptr<FontFace> SdlFontRasterizer::open(const std::string& path, int size, std::string& error) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        error = TTF_GetError();
        return nullptr;
    }
    return std::make_unique<SdlFontFace>(font);
}

}  // namespace engine
