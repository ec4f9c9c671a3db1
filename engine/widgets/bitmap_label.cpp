// Bitmap-font text layout and drawing.
#include "engine/widgets/bitmap_label.h"

#include <algorithm>

#include "engine/widgets/line_breaker.h"
#include "engine/widgets/quad_builder.h"

namespace engine {

BitmapLabel::BitmapLabel(std::string text, BitmapFontPtr font, float width, TextHAlignment alignment)
    : text_(std::move(text)), font_(std::move(font)), width_(width), alignment_(alignment) {
    anchor_ = {0.5f, 0.5f};
    layout();
}

void BitmapLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void BitmapLabel::setWidth(float width) {
    width_ = width;
    layout();
}

void BitmapLabel::setAlignment(TextHAlignment a) {
    alignment_ = a;
    layout();
}

Rect BitmapLabel::textBounds() const {
    if (glyphs_.empty()) return {};
    float x0 = glyphs_[0].local.minX(), y0 = glyphs_[0].local.minY();
    float x1 = glyphs_[0].local.maxX(), y1 = glyphs_[0].local.maxY();
    for (const PlacedGlyph& g : glyphs_) {
        x0 = std::min(x0, g.local.minX()), y0 = std::min(y0, g.local.minY());
        x1 = std::max(x1, g.local.maxX()), y1 = std::max(y1, g.local.maxY());
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void BitmapLabel::layout() {
    glyphs_.clear();
    if (!font_) {
        setContentSize({});
        return;
    }
    const BitmapFont& font = *font_;
    // Width of a line: the pen's advance, or the right edge of the last glyph when that reaches further.
    auto place = [&font](const std::u32string& line, std::vector<PlacedGlyph>* out) {
        float pen = 0, right = 0;
        char32_t prev = 0;
        for (char32_t c : line) {
            const BitmapFont::Glyph* g = font.glyph(c);
            if (!g) {
                if (out) font.reportMissing(c);
                continue;
            }
            if (prev) pen += font.kerning(prev, c);
            if (out && g->rect.size.width > 0 && g->rect.size.height > 0) {
                out->push_back({g->rect, g->page,
                                Rect(pen + g->xOffset, -g->yOffset - g->rect.size.height, g->rect.size.width,
                                     g->rect.size.height)});
            }
            right = std::max(right, pen + g->xOffset + g->rect.size.width);
            pen += g->xAdvance;
            prev = c;
        }
        return std::max(pen, right);
    };
    auto measure = [&place](const std::string& s) { return place(LineBreaker::decode(s), nullptr); };
    std::vector<std::string> lines = LineBreaker::wrap(text_, width_, measure);

    std::vector<float> widths;
    float widest = 0;
    for (const auto& l : lines) widths.push_back(measure(l)), widest = std::max(widest, widths.back());
    float boxW = width_ > 0 ? width_ : widest;
    float lh = font.lineHeight();
    float boxH = lh * static_cast<float>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t first = glyphs_.size();
        place(LineBreaker::decode(lines[i]), &glyphs_);
        float dx = alignment_ == TextHAlignment::Left     ? 0
                   : alignment_ == TextHAlignment::Center ? (boxW - widths[i]) / 2
                                                          : boxW - widths[i];
        float top = boxH - lh * static_cast<float>(i);
        for (size_t k = first; k < glyphs_.size(); ++k) glyphs_[k].local.origin += Vec2(dx, top);
    }
    setContentSize(Size(boxW, boxH));
}

void BitmapLabel::draw(DrawContext& ctx) {
    if (!font_ || glyphs_.empty()) return;
    Color4B color = displayedColor(ctx);
    if (color.a == 0) return;
    for (const PlacedGlyph& g : glyphs_) {
        // A page still being decoded draws from the frame it arrives.
        if (const SpriteFramePtr& page = font_->page(g.page))
            QuadBuilder::emitFramePart(ctx, *page, g.part, g.local, {}, color, BlendFunc::alpha());
    }
}

}  // namespace engine
