// A TrueType text label: UTF-8 text rendered by the installed font rasteriser into a texture of its own
// (registered in the texture cache under a key of the label), drawn as one quad. With box dimensions the text
// wraps at the box width (CJK text included) and is aligned inside the box; a zero dimension grows with the
// text. The text is drawn white and tinted by the label's colour, so only a change of text, font, size, box
// or alignment renders again. An outline and a drop shadow, in colours of their own, can be drawn behind the
// text so it reads on any picture; they fall outside the label's box and do not change its size.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/texture.h"
#include "engine/widgets/text_alignment.h"

namespace engine {

class Label : public Node {
  public:
    // fontName: a font file (".ttf", ".ttc", ".otf") under the resource root, or any other name for the
    // default face. dimensions: the box; 0 in a dimension sizes the box to the text in that direction.
    static std::shared_ptr<Label> create(const std::string& text, const std::string& fontName, float fontSize,
                                         Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::Center,
                                         TextVAlignment vAlign = TextVAlignment::Top) {
        return make<Label>(text, fontName, fontSize, dimensions, hAlign, vAlign);
    }

    Label(std::string text, std::string fontName, float fontSize, Size dimensions, TextHAlignment hAlign,
          TextVAlignment vAlign);
    ~Label() override;
    bool init() override;

    // Each setter renders again only when the value changes.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // A rim of the given width in pixels around every glyph (0: none).
    void setOutline(Color3B color, int width);
    int getOutlineWidth() const { return outlineWidth_; }
    Color3B getOutlineColor() const { return outlineColor_; }
    // A copy of the text (with its outline) offset by the given pixels (x right, y up) at the given opacity,
    // behind it (opacity 0: none).
    void setShadow(Color3B color, Vec2 offset, uint8_t opacity);
    // Where the drawn pixels of the text, outline and shadow included, lie in the label (empty when
    // nothing is drawn).
    Rect textBounds() const { return inkBounds_; }

    // The rendered text (null while the text is empty or no face is available).
    const TexturePtr& getTexture() const { return texture_; }
    // How many times the text has been rendered.
    int renderCount() const { return renders_; }

    // Emits the text's quad, tinted by the label's colour.
    void draw(DrawContext& ctx) override;
    const char* typeName() const override { return "Label"; }

  private:
    void render();
    void renderBacking(const std::vector<uint8_t>& glyphs, int boxW, int boxH);

    std::string text_, fontName_;
    float fontSize_;
    Size dimensions_;
    TextHAlignment hAlign_;
    TextVAlignment vAlign_;
    TexturePtr texture_;
    Color3B outlineColor_;
    int outlineWidth_ = 0;
    Color3B shadowColor_;
    Vec2 shadowOffset_;
    uint8_t shadowOpacity_ = 0;
    TexturePtr backing_;  // outline and shadow, drawn before the text
    Rect backingRect_;    // where the backing lies in the label
    Rect inkBounds_;
    std::string key_;
    int renders_ = 0;
};

using LabelPtr = std::shared_ptr<Label>;

}  // namespace engine
