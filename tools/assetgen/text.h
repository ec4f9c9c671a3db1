// Text drawn into pictures with the bundled CJK face (button glyphs, titles, the credits roll), through
// Cairo's FreeType font support. Each thread opens its own face.
#pragma once

#include <string>

#include "common.h"

namespace assetgen {

struct TextStyle {
    double size = 24;
    Rgb fill = hex(0xffffff);
    Rgb outline = hex(0x2a1d14);
    double outlineWidth = 0;         // 0: no outline
    Rgb gradientBottom{0, 0, 0, 0};  // alpha 0: flat fill
    double shadow = 0;               // offset of a soft drop shadow
};

// Draws utf8 text centred on (cx, cy). Returns the advance width.
double drawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style);
double textWidth(const std::string& utf8, double size);

// The face file used for pictures and bitmap fonts.
void setTextFontPath(const std::string& path);
const std::string& textFontPath();

}  // namespace assetgen
