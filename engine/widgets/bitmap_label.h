// A bitmap-font label: UTF-8 text laid out with the glyphs, advances and kerning of a BMFont font, one quad
// per glyph from the font's page that holds it. Lines break at '\n' and, with a width, where the text reaches
// it; each line is aligned within the label. Glyphs the font lacks are skipped. A font that cannot be loaded
// leaves the label empty (the font loader logs why).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/widgets/bitmap_font.h"
#include "engine/widgets/text_alignment.h"

namespace engine {

class BitmapLabel : public Node {
  public:
    // width: the line width to wrap at (0: break only at '\n').
    static std::shared_ptr<BitmapLabel> create(const std::string& text, const std::string& fntFile,
                                               float width = 0,
                                               TextHAlignment alignment = TextHAlignment::Center) {
        return make<BitmapLabel>(text, BitmapFont::fromFile(fntFile), width, alignment);
    }
    static std::shared_ptr<BitmapLabel> createWithFont(const std::string& text, BitmapFontPtr font,
                                                       float width = 0,
                                                       TextHAlignment alignment = TextHAlignment::Center) {
        return make<BitmapLabel>(text, std::move(font), width, alignment);
    }

    BitmapLabel(std::string text, BitmapFontPtr font, float width, TextHAlignment alignment);

    // Setters lay the text out again.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setWidth(float width);
    void setAlignment(TextHAlignment a);
    // The font in use, or null when it could not be loaded.
    const BitmapFontPtr& getFont() const { return font_; }
    // Where the glyphs lie in the label (empty without glyphs).
    Rect textBounds() const;
    // Number of glyph quads the text lays out.
    size_t glyphQuadCount() const { return glyphs_.size(); }

    // Emits one quad per glyph, tinted by the label's colour.
    void draw(DrawContext& ctx) override;
    const char* typeName() const override { return "BitmapLabel"; }

  private:
    struct PlacedGlyph {
        Rect part;    // in the page
        size_t page;  // the font's page index
        Rect local;   // in the label, y up
    };
    void layout();

    std::string text_;
    BitmapFontPtr font_;
    float width_;
    TextHAlignment alignment_;
    std::vector<PlacedGlyph> glyphs_;
};

using BitmapLabelPtr = std::shared_ptr<BitmapLabel>;

}  // namespace engine
