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
// Coverage from which a pixel counts as drawn text.
constexpr uint8_t kInkAlpha = 32;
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

void Label::setOutline(Color3B color, int width) {
    width = std::max(width, 0);
    if (color == outlineColor_ && width == outlineWidth_) return;
    outlineColor_ = color;
    outlineWidth_ = width;
    render();
}

void Label::setShadow(Color3B color, Vec2 offset, uint8_t opacity) {
    if (color == shadowColor_ && offset == shadowOffset_ && opacity == shadowOpacity_) return;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowOpacity_ = opacity;
    render();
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

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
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
        backing_.reset();
        inkBounds_ = Rect();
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

    std::vector<uint8_t> pixels(rgbaBytes(boxW, boxH), 0);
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
                    std::memcpy(&pixels[rgbaOffset(x0, dy, boxW)], src, static_cast<size_t>(x1 - x0) * 4);
                }
            });
        }
        y += lineSkip;
    }
    renderBacking(pixels, boxW, boxH);
    if (texture_) {
        texture_->update(boxW, boxH, std::move(pixels));
    } else {
        texture_ = std::make_shared<Texture>(boxW, boxH, std::move(pixels), key_);
        TextureCache::getInstance()->addTexture(key_, texture_);
    }
    setContentSize(Size(static_cast<float>(boxW), static_cast<float>(boxH)));
}

void Label::renderBacking(const std::vector<uint8_t>& glyphs, int boxW, int boxH) {
    // The ink of the glyphs alone, in label coordinates (y up; texture rows run top down).
    int top = boxH, bottom = -1, left = boxW, right = -1;
    for (int y = 0; y < boxH; ++y) {
        for (int x = 0; x < boxW; ++x) {
            if (glyphs[rgbaOffset(x, y, boxW) + 3] < kInkAlpha) continue;
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, x), right = std::max(right, x);
        }
    }
    if (bottom < 0) {
        backing_.reset();
        inkBounds_ = Rect();
        return;
    }
    const int r = outlineWidth_;
    const int sx = static_cast<int>(std::lround(shadowOffset_.x)),
              sy = static_cast<int>(std::lround(-shadowOffset_.y));
    const bool shadow = shadowOpacity_ > 0 && (sx != 0 || sy != 0);
    Rect ink(static_cast<float>(left - r), static_cast<float>(boxH - 1 - bottom - r),
             static_cast<float>(right - left + 1 + 2 * r), static_cast<float>(bottom - top + 1 + 2 * r));
    if (r == 0 && !shadow) {
        backing_.reset();
        inkBounds_ = ink;
        return;
    }
    // The glyphs' coverage grown by a disc of the outline's radius, on a canvas with room for the shadow.
    const int pad = r + std::max(std::abs(sx), std::abs(sy));
    const int w = boxW + 2 * pad, h = boxH + 2 * pad;
    std::vector<uint8_t> rim(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    auto rimAt = [w](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    };
    std::vector<std::pair<int, int>> disc;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r + r) disc.push_back({dx, dy});
    for (int y = 0; y < boxH; ++y) {
        for (int x = 0; x < boxW; ++x) {
            const uint8_t a = glyphs[rgbaOffset(x, y, boxW) + 3];
            if (a == 0) continue;
            for (auto [dx, dy] : disc) {
                uint8_t& v = rim[rimAt(x + pad + dx, y + pad + dy)];
                v = std::max(v, a);
            }
        }
    }
    // The outline over the shadow, straight alpha.
    std::vector<uint8_t> out(rgbaBytes(w, h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float ao = r > 0 ? rim[rimAt(x, y)] / 255.0f : 0.0f;
            float as = 0;
            const int fx = x - sx, fy = y - sy;
            if (shadow && fx >= 0 && fx < w && fy >= 0 && fy < h)
                as = rim[rimAt(fx, fy)] / 255.0f * (shadowOpacity_ / 255.0f);
            const float a = ao + as * (1 - ao);
            if (a <= 0) continue;
            auto mix = [&](uint8_t o, uint8_t s) {
                return static_cast<uint8_t>(std::lround((o * ao + s * as * (1 - ao)) / a));
            };
            uint8_t* px = &out[rgbaOffset(x, y, w)];
            px[0] = mix(outlineColor_.r, shadowColor_.r);
            px[1] = mix(outlineColor_.g, shadowColor_.g);
            px[2] = mix(outlineColor_.b, shadowColor_.b);
            px[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    backingRect_ = Rect(static_cast<float>(-pad), static_cast<float>(-pad), static_cast<float>(w),
                        static_cast<float>(h));
    backing_ = std::make_shared<Texture>(w, h, std::move(out), key_ + ":backing");
    if (shadow) {
        const Rect moved(ink.origin + Vec2(static_cast<float>(sx), static_cast<float>(-sy)), ink.size);
        const float x0 = std::min(ink.minX(), moved.minX()), y0 = std::min(ink.minY(), moved.minY());
        ink = Rect(x0, y0, std::max(ink.maxX(), moved.maxX()) - x0, std::max(ink.maxY(), moved.maxY()) - y0);
    }
    inkBounds_ = ink;
}

void Label::draw(DrawContext& ctx) {
    if (!texture_) return;
    Color4B color = displayedColor(ctx);
    if (color.a == 0) return;
    if (backing_) {
        QuadBuilder::emitTexture(ctx, backing_, backingRect_, 0, Color4B{255, 255, 255, color.a},
                                 BlendFunc::alpha(), false);
    }
    Rect local(0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
    QuadBuilder::emitTexture(ctx, texture_, local, 0, color, BlendFunc::alpha(), false);
}

}  // namespace engine
