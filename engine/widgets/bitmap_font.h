// A bitmap font in the AngelCode BMFont text format: "info", "common", "page", "chars", "char" and "kerning"
// lines, with one PNG page beside the .fnt file. Fonts are parsed once per path and shared; a malformed file
// is rejected with one log line.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/geometry.h"
#include "engine/core/sprite_frame.h"

namespace engine {

class BitmapFont {
  public:
    struct Glyph {
        Rect rect;  // in the page, pixels, origin top left
        float xOffset = 0, yOffset = 0, xAdvance = 0;
    };

    // Parses the text of a .fnt file (no page image is loaded); null with the reason in error when malformed.
    static std::shared_ptr<BitmapFont> parse(const std::string& text, std::string* error = nullptr);
    // The font of a .fnt path (relative to the resource root) with its page loaded, shared by path; null,
    // with one log line, when the file is missing or malformed or its page image cannot be loaded.
    static std::shared_ptr<BitmapFont> fromFile(const std::string& fntPath);
    // Forgets every loaded font.
    static void purgeCache();

    // The glyph of a code point, or null.
    const Glyph* glyph(char32_t code) const;
    // Extra advance between two code points (usually negative), 0 when the pair has none.
    float kerning(char32_t first, char32_t second) const;
    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    const std::string& face() const { return face_; }
    const std::string& pageFile() const { return pageFile_; }
    size_t glyphCount() const { return glyphs_.size(); }
    // The page as a frame (null for a font that was only parsed).
    const SpriteFramePtr& page() const { return page_; }
    // Logs a code point the font lacks, once per font and code point.
    void reportMissing(char32_t code) const;

  private:
    std::string face_, pageFile_, path_;
    float lineHeight_ = 0, base_ = 0;
    int scaleW_ = 0, scaleH_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kerning_;
    SpriteFramePtr page_;
    mutable std::set<char32_t> reported_;
};

using BitmapFontPtr = std::shared_ptr<BitmapFont>;

}  // namespace engine
