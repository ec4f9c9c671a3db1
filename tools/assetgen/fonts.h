// Bitmap fonts (AngelCode BMFont text format, PNG pages of at most kMaxFontPage a side) baked from the
// bundled CJK face, one style per font, each holding every character of every text the game draws with it.
#pragma once

#include <string>
#include <vector>

#include "common.h"
#include "tables.h"

namespace assetgen {

// The largest page side a font is baked onto; a font whose glyphs need more is split into several pages
// (<stem>_0.png, <stem>_1.png ...), so no single texture upload is as large as a whole CJK font. At 720 a
// side a page is small enough to share the renderer's device pages with the rest of the HUD, so a label drawn
// from it does not break the frame's batches.
constexpr int kMaxFontPage = 720;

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

// Bakes one font: <path> and the PNG page (or pages) beside it.
bool bakeFont(const FontSpec& desc, const std::vector<char32_t>& codepoints, const fs::path& out,
              const std::string& facePath);

// What the asset check needs of a .fnt file: its char ids, page files and the size of every page.
struct FontFileInfo {
    std::vector<char32_t> chars;
    std::vector<std::string> pages;  // by page id, relative to the .fnt file's folder
    int scaleW = 0, scaleH = 0;
};

// Reads a .fnt file; false when it does not parse or names no page.
bool readFontFile(const fs::path& fnt, FontFileInfo* info);

}  // namespace assetgen
