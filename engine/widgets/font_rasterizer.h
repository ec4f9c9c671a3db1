// Opens TrueType faces for the font cache. The host installs one (SDL2_ttf's, from engine/backends/sdl);
// without one no label draws text. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/widgets/font_face.h"

namespace engine {

class FontRasterizer {
  public:
    virtual ~FontRasterizer() = default;

    // The rasteriser in use, or null before one is installed.
    static FontRasterizer* current();
    static void install(std::shared_ptr<FontRasterizer> rasterizer);

    // Gets ready to open faces (once; cheap after); false, with the reason in why, when it cannot.
    virtual bool start(std::string& why) = 0;
    // The face of a font file at a size in points, or null with the reason in error.
    virtual std::unique_ptr<FontFace> open(const std::string& path, int size, std::string& error) = 0;
};

}  // namespace engine
