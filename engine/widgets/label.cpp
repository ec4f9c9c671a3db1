// TrueType label rendering: line breaking, alignment and the texture of the text.
#include "engine/widgets/label.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/resources/texture_cache.h"
#include "engine/widgets/font_cache.h"
#include "engine/widgets/line_breaker.h"
#include "engine/widgets/quad_builder.h"

namespace engine {
namespace {
std::atomic<uint64_t> nextLabelKey{1};
}  // namespace

Label::Label(std::string text, std::string fontName, float fontSize, Size dimensions, TextHAlignment hAlign,
             TextVAlignment vAlign)
    : text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      dimensions_(dimensions),
      hAlign_(hAlign),
      vAlign_(vAlign),
      key_("label:" + std::to_string(nextLabelKey++)) {
    anchor_ = {0.5f, 0.5f};
}

Label::~Label() {
    if (texture_) TextureCache::getInstance()->removeTextureForKey(key_);
}

bool Label::init() {
    render();
    return Node::init();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    render();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    render();
}

void Label::setDimensions(Size d) {
    if (d == dimensions_) return;
    dimensions_ = d;
    render();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    render();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    render();
}

void Label::render() {
    ++renders_;
    FontFace* font =
        text_.empty() ? nullptr
                      : FontCache::getInstance()->font(fontName_, static_cast<int>(std::lround(fontSize_)));
    if (!font) {
        if (texture_) TextureCache::getInstance()->removeTextureForKey(key_);
        texture_.reset();
        setContentSize(dimensions_);
        return;
    }
    auto measure = [font](const std::string& s) {
        return s.empty() ? 0.0f : static_cast<float>(font->measure(s));
    };
    std::vector<std::string> lines = LineBreaker::wrap(text_, dimensions_.width, measure);
    int lineSkip = font->lineSkip();
    int textW = 0;
    for (const auto& l : lines) textW = std::max(textW, static_cast<int>(measure(l)));
    int textH = lineSkip * static_cast<int>(lines.size());
    int boxW = dimensions_.width > 0 ? static_cast<int>(std::ceil(dimensions_.width)) : textW;
    int boxH = dimensions_.height > 0 ? static_cast<int>(std::ceil(dimensions_.height)) : textH;
    boxW = std::max(boxW, 1);
    boxH = std::max(boxH, 1);

    std::vector<uint8_t> pixels(static_cast<size_t>(boxW) * boxH * 4, 0);
    int y = vAlign_ == TextVAlignment::Top      ? 0
            : vAlign_ == TextVAlignment::Center ? (boxH - textH) / 2
                                                : boxH - textH;
    for (const auto& line : lines) {
        if (!line.empty()) {
            font->draw(line, [&](const FontFace::Pixels& drawn) {
                int x = hAlign_ == TextHAlignment::Left     ? 0
                        : hAlign_ == TextHAlignment::Center ? (boxW - drawn.width) / 2
                                                            : boxW - drawn.width;
                int x0 = std::max(0, x), x1 = std::min(boxW, x + drawn.width);
                for (int row = 0; row < drawn.height && x1 > x0; ++row) {
                    int dy = y + row;
                    if (dy < 0 || dy >= boxH) continue;
                    const uint8_t* src = drawn.rgba + row * drawn.pitch + (x0 - x) * 4;
                    std::memcpy(&pixels[(static_cast<size_t>(dy) * boxW + x0) * 4], src,
                                static_cast<size_t>(x1 - x0) * 4);
                }
            });
        }
        y += lineSkip;
    }
    if (texture_) {
        texture_->update(boxW, boxH, std::move(pixels));
    } else {
        texture_ = std::make_shared<Texture>(boxW, boxH, std::move(pixels), key_);
        TextureCache::getInstance()->addTexture(key_, texture_);
    }
    setContentSize(Size(static_cast<float>(boxW), static_cast<float>(boxH)));
}

void Label::draw(DrawContext& ctx) {
    if (!texture_) return;
    Color4B color = displayedColor(ctx);
    if (color.a == 0) return;
    Rect local(0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
    QuadBuilder::emitTexture(ctx, texture_, local, 0, color, BlendFunc::alpha(), false);
}

}  // namespace engine
