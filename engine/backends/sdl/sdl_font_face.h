// One face of SDL2_ttf at one size: lines measured with TTF_SizeUTF8 and drawn blended (anti-aliased) by
// TTF_RenderUTF8_Blended, converted to RGBA byte order. Closes the font with the face.
#pragma once

#include "engine/widgets/font_face.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlFontFace : public FontFace {
  public:
    // Takes over an opened font.
    explicit SdlFontFace(TTF_Font* font) : font_(font) {}
    ~SdlFontFace() override;
    SdlFontFace(const SdlFontFace&) = delete;
    SdlFontFace& operator=(const SdlFontFace&) = delete;

    int lineSkip() const override;
    int measure(const std::string& utf8) const override;
    void draw(const std::string& utf8, const std::function<void(const Pixels&)>& use) const override;
    // The SDL2_ttf font itself (for measuring SDL2_ttf's own calls against the labels on the same face).
    TTF_Font* ttfFont() const { return font_; }

  private:
    TTF_Font* font_;
};

}  // namespace engine
