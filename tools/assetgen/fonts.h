// Bitmap fonts (AngelCode BMFont text format, one PNG page) baked from the bundled CJK face, one style per
// font, each holding every character of every text the game draws with it.
#pragma once

#include <string>
#include <vector>

#include "common.h"
#include "tables.h"

namespace assetgen {

struct FontStyle {
    int size = 32;    // pixel size of the face
    Rgb top, bottom;  // vertical gradient of the fill
    Rgb outline;
    int outlineWidth = 2;  // pixels
    int shadow = 0;        // drop shadow offset in pixels
};

struct FontSpec {
    std::string path;  // e.g. "font/font_gold.fnt"
    FontStyle style;
    bool allLanguage = false;        // holds every character of the language file
    std::vector<std::string> texts;  // fixed texts drawn with it
};

const std::vector<FontSpec>& fontSpecs();

// The code points a font must hold, from its fixed texts, the language file when asked, digits and ASCII.
std::vector<char32_t> requiredCodepoints(const FontSpec& desc, const Content& content);

std::vector<char32_t> utf8ToCodepoints(const std::string& s);

// Bakes one font: <path> and the PNG page beside it.
bool bakeFont(const FontSpec& desc, const std::vector<char32_t>& codepoints, const fs::path& out,
              const std::string& facePath);

// Reads the char ids of a .fnt file; false when it does not parse or names no page.
bool readFontChars(const fs::path& fnt, std::vector<char32_t>* chars, std::string* page);

}  // namespace assetgen
