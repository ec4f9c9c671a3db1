// A bitmap font in the AngelCode BMFont text format: "info", "common", "page", "chars", "char" and "kerning"
// lines, with one or more PNG pages beside the .fnt file (each glyph names its page). Fonts are parsed once
// per path and shared; a malformed file is rejected with one log line. Pages not yet in the texture cache are
// decoded by its loader threads, never on the caller's: the font is usable at once (its layout needs no
// page) and each page draws from the frame its image arrives.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/sprite_frame.h"

namespace engine {

class BitmapFont {
  public:
    struct Glyph {
        Rect rect;  // in its page, pixels, origin top left
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        size_t page = 0;  // index of the page the glyph lies on
    };

    // Parses the text of a .fnt file (no page image is loaded); null with the reason in error when malformed.
    static std::shared_ptr<BitmapFont> parse(const std::string& text, std::string* error = nullptr);
    // The font of a .fnt path (relative to the resource root), shared by path, its pages taken from the
    // texture cache or requested from its loader; null, with one log line, when the file is missing or
    // malformed, a page image does not exist, or a page already loaded is smaller than the font says. A page
    // that turns out to be broken when it arrives empties the font (it draws nothing; one log line) and the
    // next fromFile of the path gives null.
    static std::shared_ptr<BitmapFont> fromFile(const std::string& fntPath);
    // The resource paths of the page images a .fnt path names, read from its page lines without parsing the
    // glyphs or loading an image (for preloading); empty when the file cannot be read.
    static std::vector<std::string> pageImages(const std::string& fntPath);
    // Forgets every loaded font.
    static void purgeCache();

    // The glyph of a code point, or null.
    const Glyph* glyph(char32_t code) const;
    // Extra advance between two code points (usually negative), 0 when the pair has none.
    float kerning(char32_t first, char32_t second) const;
    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    const std::string& face() const { return face_; }
    size_t pageCount() const { return pageFiles_.size(); }
    // The file name of a page (index below pageCount()), relative to the .fnt file's folder.
    const std::string& pageFile(size_t index = 0) const { return pageFiles_[index]; }
    size_t glyphCount() const { return glyphs_.size(); }
    // A page as a frame; null for a font that was only parsed, a page still being decoded or an index past
    // the pages.
    const SpriteFramePtr& page(size_t index = 0) const;
    // True once every page has arrived (or the font was rejected, when none draws).
    bool pagesReady() const { return waiting_ == 0; }
    // Logs a code point the font lacks, once per font and code point.
    void reportMissing(char32_t code) const;

  private:
    // Takes a page image: a frame when it is as large as the font's pages, else the whole font is rejected.
    void takePage(size_t index, const TexturePtr& texture);
    void reject(const std::string& pageFile);

    std::string face_, path_;
    std::vector<std::string> pageFiles_;
    float lineHeight_ = 0, base_ = 0;
    int scaleW_ = 0, scaleH_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kerning_;
    std::vector<SpriteFramePtr> pages_;
    int waiting_ = 0;  // pages requested from the loader and not arrived
    bool rejected_ = false;
    mutable std::set<char32_t> reported_;
};

using BitmapFontPtr = std::shared_ptr<BitmapFont>;

}  // namespace engine
