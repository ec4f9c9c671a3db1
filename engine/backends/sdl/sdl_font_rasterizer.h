// The font rasteriser of SDL2_ttf: starts the library on first use and opens SdlFontFace faces.
#pragma once

#include "engine/widgets/font_rasterizer.h"

namespace engine {

class SdlFontRasterizer : public FontRasterizer {
  public:
    bool start(std::string& why) override;
    std::unique_ptr<FontFace> open(const std::string& path, int size, std::string& error) override;
};

}  // namespace engine
