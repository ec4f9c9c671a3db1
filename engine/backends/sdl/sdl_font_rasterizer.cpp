// SDL2_ttf's faces behind FontFace.
#include "engine/backends/sdl/sdl_font_rasterizer.h"

#include <SDL_ttf.h>

namespace engine {
namespace {

// One opened TTF_Font, closed with the face.
class SdlFontFace : public FontFace {
  public:
    explicit SdlFontFace(TTF_Font* font) : font_(font) {}
    ~SdlFontFace() override { TTF_CloseFont(font_); }
    SdlFontFace(const SdlFontFace&) = delete;
    SdlFontFace& operator=(const SdlFontFace&) = delete;

    int lineSkip() const override { return TTF_FontLineSkip(font_); }
    int measure(const std::string& utf8) const override {
        int w = 0, h = 0;
        return TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) == 0 ? w : 0;
    }
    void draw(const std::string& utf8, const std::function<void(const Pixels&)>& use) const override {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, utf8.c_str(), {255, 255, 255, 255});
        SDL_Surface* rgba =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rgba) use({static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch});
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(rendered);
    }

  private:
    TTF_Font* font_;
};

}  // namespace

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
