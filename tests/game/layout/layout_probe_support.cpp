// The layout check's eyes: the walk over the drawn scene and the tests of each text.
#include "tests/game/layout/layout_probe_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/control.h"
#include "engine/widgets/label.h"
#include "engine/widgets/nine_slice_sprite.h"
#include "engine/widgets/particle_system.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/ui/child_z_order.h"
#include "game/ui/event_node.h"
#include "game/ui/scene_manager.h"

using namespace engine;

namespace layout {
namespace {

// Where pixel (x, y) lies in a one-value-a-pixel map of the width.
size_t cellAt(int x, int y, int w) {
    return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
}

// Texts this faint are fading in or out; the check looks at them when they are shown.
constexpr float kShownOpacity = 0.75f;
// How far two boxes must overlap, in points, before they count as overlapping (blended edges).
constexpr float kOverlapSlack = 1.5f;
// The room a text leaves to the edge of its plate, in points.
constexpr float kPlateMargin = 0.0f;
// Contrast a text needs against what rims its glyphs, and the share of the rim that must give it.
constexpr double kNormalContrast = 4.5, kLargeContrast = 3.0, kRimShare = 0.8;
constexpr float kLargePoints = 24;
// A colour layer this opaque over the window shades the screen under a modal panel: what it covers is not
// meant to be read while the panel is up.
constexpr float kDimming = 0.35f;

Rect worldBox(const Node* node, const Rect& local) {
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.minX(), local.maxY()},
                             {local.maxX(), local.maxY()}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 c : corners) {
        const Vec2 w = node->convertToWorldSpace(c);
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 - x0 <= kOverlapSlack || y1 - y0 <= kOverlapSlack) return std::nullopt;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The box of a sprite's opaque pixels in its own coordinates (trimmed and untrimmed frames alike).
Rect opaqueBox(const Sprite& sprite) {
    const SpriteFramePtr frame = sprite.displayFrame();
    const Size size = sprite.getContentSize();
    const Rect whole(0, 0, size.width, size.height);
    if (!frame || !frame->texture || frame->rotated) return whole;
    static std::map<std::pair<uint64_t, std::string>, std::optional<Rect>> cache;
    const auto key = std::pair{frame->texture->id(), frame->name};
    auto found = cache.find(key);
    if (found == cache.end()) {
        const Texture& tex = *frame->texture;
        const int fx = static_cast<int>(frame->rect.minX()), fy = static_cast<int>(frame->rect.minY());
        const int fw = static_cast<int>(frame->rect.size.width),
                  fh = static_cast<int>(frame->rect.size.height);
        int left = fw, right = -1, top = fh, bottom = -1;
        for (int y = 0; y < fh; ++y) {
            for (int x = 0; x < fw; ++x) {
                const int tx = fx + x, ty = fy + y;
                if (tx < 0 || ty < 0 || tx >= tex.width() || ty >= tex.height()) continue;
                if (tex.pixels()[rgbaOffset(tx, ty, tex.width()) + 3] < 64) continue;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
            }
        }
        std::optional<Rect> box;
        if (right >= 0) {
            // Where the trimmed rect stands in the untrimmed size (y up).
            const float ox = (frame->originalSize.width - static_cast<float>(fw)) / 2 + frame->offset.x;
            const float oy = (frame->originalSize.height - static_cast<float>(fh)) / 2 + frame->offset.y;
            box = Rect(ox + static_cast<float>(left), oy + static_cast<float>(fh - 1 - bottom),
                       static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1));
        }
        found = cache.emplace(key, box).first;
    }
    if (!found->second) return Rect();
    Rect box = *found->second;
    // The frame's points to the sprite's size (a sprite may be stretched to another content size).
    const float kx = frame->originalSize.width > 0 ? size.width / frame->originalSize.width : 1;
    const float ky = frame->originalSize.height > 0 ? size.height / frame->originalSize.height : 1;
    box = Rect(box.minX() * kx, box.minY() * ky, box.size.width * kx, box.size.height * ky);
    if (sprite.isFlippedX()) box.origin.x = size.width - box.maxX();
    return box;
}

bool isAncestor(const Node* maybe, const Node* of) {
    for (const Node* n = of->getParent(); n; n = n->getParent())
        if (n == maybe) return true;
    return false;
}

struct Walker {
    Size win;
    std::vector<Drawn> out;
    int order = 0;

    void walk(Node* node, Node* root, float opacity, std::optional<Rect> clip) {
        if (!node->isVisible()) return;
        const float own = opacity * node->getOpacity() / 255.0f;
        const float passed = node->isCascadeOpacityEnabled() ? own : opacity;
        std::optional<Rect> childClip = clip;
        if (auto* view = dynamic_cast<ScrollView*>(node)) {
            const Size s = view->getViewSize();
            const Rect box = worldBox(view, Rect(0, 0, s.width, s.height));
            childClip = clip ? intersection(*clip, box).value_or(Rect()) : box;
        }
        const auto& kids = node->sortedChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->getZOrder() < 0; ++i)
            walk(kids[i].get(), root ? root : kids[i].get(), passed, childClip);
        record(node, root, own, clip);
        for (; i < kids.size(); ++i) walk(kids[i].get(), root ? root : kids[i].get(), passed, childClip);
    }

    void record(Node* node, Node* root, float opacity, const std::optional<Rect>& clip) {
        if (!root) return;
        Drawn d;
        d.node = node;
        d.root = root;
        d.order = order++;
        if (dynamic_cast<ColorLayer*>(node)) {
            // Its opacity is its colour's alpha.
            if (opacity < kDimming) return;
            const Size s = node->getContentSize();
            d.kind = Drawn::Kind::Dimming;
            d.bounds = worldBox(node, Rect(0, 0, s.width, s.height));
            out.push_back(d);
            return;
        }
        if (opacity < kShownOpacity) return;
        if (auto* label = dynamic_cast<Label*>(node)) {
            if (label->getString().empty() || label->textBounds().size.width <= 0) return;
            d.kind = Drawn::Kind::Text;
            d.bounds = worldBox(node, label->textBounds());
            d.text = label->getString();
            d.large = label->getFontSize() * node->getScaleY() >= kLargePoints;
        } else if (auto* bitmap = dynamic_cast<BitmapLabel*>(node)) {
            if (bitmap->glyphQuadCount() == 0) return;
            d.kind = Drawn::Kind::Text;
            d.bounds = worldBox(node, bitmap->textBounds());
            d.text = bitmap->getString();
            d.large =
                bitmap->getFont() && bitmap->getFont()->lineHeight() * node->getScaleY() >= kLargePoints;
        } else if (dynamic_cast<Control*>(node)) {
            d.kind = Drawn::Kind::Control;
            const Size s = node->getContentSize();
            d.bounds = worldBox(node, Rect(0, 0, s.width, s.height));
        } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            d.kind = Drawn::Kind::Picture;
            d.bounds = worldBox(node, opaqueBox(*sprite));
        } else if (dynamic_cast<NineSliceSprite*>(node)) {
            d.kind = Drawn::Kind::Picture;
            const Size s = node->getContentSize();
            d.bounds = worldBox(node, Rect(0, 0, s.width, s.height));
        } else {
            return;
        }
        if (d.kind != Drawn::Kind::Text && d.kind != Drawn::Kind::Dimming) {
            for (const auto& child : node->getChildren())
                if (dynamic_cast<EventNode*>(child.get())) d.kind = Drawn::Kind::TapTarget;
        }
        if (d.bounds.size.width <= 0 || d.bounds.size.height <= 0) return;
        const Rect window(0, 0, win.width, win.height);
        const Rect seen = clip ? *clip : window;
        if (!intersection(d.bounds, seen) || !intersection(d.bounds, window)) return;
        if (d.kind == Drawn::Kind::Text) {
            for (Node* p = node->getParent(); p && p != root->getParent(); p = p->getParent()) {
                if (auto* sprite = dynamic_cast<Sprite*>(p)) {
                    d.plate = p;
                    d.plateBounds = worldBox(p, opaqueBox(*sprite));
                } else if (dynamic_cast<NineSliceSprite*>(p) || dynamic_cast<Control*>(p)) {
                    const Size s = p->getContentSize();
                    d.plate = p;
                    d.plateBounds = worldBox(p, Rect(0, 0, s.width, s.height));
                }
                if (d.plate) break;
            }
        }
        out.push_back(d);
    }
};

std::string describe(const Drawn& d) {
    std::string s = "\"" + d.text + "\"";
    if (d.kind != Drawn::Kind::Text) s = d.node->typeName();
    if (!d.node->getName().empty()) s += " (" + d.node->getName() + ")";
    char box[96];
    std::snprintf(box, sizeof box, " at (%.0f, %.0f) %.0f x %.0f", static_cast<double>(d.bounds.minX()),
                  static_cast<double>(d.bounds.minY()), static_cast<double>(d.bounds.size.width),
                  static_cast<double>(d.bounds.size.height));
    return s + box;
}

double channel(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(Color4B c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
int difference(Color4B a, Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A drawn frame's pixels, kept after the renderer draws the next.
struct Frame {
    int width = 0, height = 0;
    std::vector<Color4B> px;
    Color4B at(int x, int y) const { return px[cellAt(x, y, width)]; }
};
Frame draw(OffscreenRenderer& renderer) {
    Director::getInstance()->drawScene();
    Frame f;
    f.width = renderer.width();
    f.height = renderer.height();
    f.px.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) f.px[cellAt(x, y, f.width)] = renderer.pixel(x, y);
    return f;
}

// The contrast that the given share of a text's rim reaches against its glyphs' fill, or nothing when the
// glyphs cannot be told from the picture (nothing of them drawn in the window).
std::optional<double> rimContrast(Node* text, const Rect& bounds, const Frame& shown,
                                  OffscreenRenderer& renderer, float scale) {
    // Redrawn with the text in the opposite colour, the fill changes much and an outline drawn in a colour
    // of its own (or baked dark into a bitmap font) little.
    const Color3B colour = text->getColor();
    text->setColor(Color3B{static_cast<uint8_t>(colour.r < 128 ? 255 : 0),
                           static_cast<uint8_t>(colour.g < 128 ? 255 : 0),
                           static_cast<uint8_t>(colour.b < 128 ? 255 : 0)});
    const Frame swapped = draw(renderer);
    text->setColor(colour);

    const Size design = Director::getInstance()->getWinSize();
    const float sx = static_cast<float>(shown.width) / design.width,
                sy = static_cast<float>(shown.height) / design.height;
    const int pad = 4;
    const int x0 = std::max(0, static_cast<int>(bounds.minX() * sx) - pad);
    const int x1 = std::min(shown.width, static_cast<int>(bounds.maxX() * sx) + pad);
    const int y0 = std::max(0, static_cast<int>((design.height - bounds.maxY()) * sy) - pad);
    const int y1 = std::min(shown.height, static_cast<int>((design.height - bounds.minY()) * sy) + pad);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    const int w = x1 - x0, h = y1 - y0;
    std::vector<int> change(static_cast<size_t>(w) * static_cast<size_t>(h));
    int most = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = difference(shown.at(x0 + x, y0 + y), swapped.at(x0 + x, y0 + y));
            change[cellAt(x, y, w)] = d;
            most = std::max(most, d);
        }
    if (most < 64) return std::nullopt;
    // The fill: pixels the colour moves most; touched by the fill: any it moves a third as much (more than a
    // rim baked dark into a bitmap font).
    std::vector<double> fill;
    std::vector<uint8_t> touched(change.size());
    for (size_t i = 0; i < change.size(); ++i) touched[i] = change[i] * 3 >= most;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (change[cellAt(x, y, w)] * 10 >= most * 8) fill.push_back(luminance(shown.at(x0 + x, y0 + y)));
    std::nth_element(fill.begin(), fill.begin() + static_cast<std::ptrdiff_t>(fill.size() / 2), fill.end());
    const double lit = fill[fill.size() / 2];
    // The rim: what lies just outside the fill's reach, within a point of it.
    const int reach = std::max(1, static_cast<int>(std::lround(scale)));
    std::vector<double> ratios;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (touched[cellAt(x, y, w)]) continue;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < w && ny < h && touched[cellAt(nx, ny, w)];
                }
            if (!near) continue;
            const double l = luminance(shown.at(x0 + x, y0 + y));
            ratios.push_back((std::max(l, lit) + 0.05) / (std::min(l, lit) + 0.05));
        }
    }
    if (ratios.empty()) return std::nullopt;
    std::sort(ratios.begin(), ratios.end());
    return ratios[static_cast<size_t>((1 - kRimShare) * static_cast<double>(ratios.size()))];
}

}  // namespace

std::vector<Drawn> gather(Scene* scene) {
    Walker walker;
    walker.win = Director::getInstance()->getWinSize();
    walker.walk(scene, nullptr, 1.0f, std::nullopt);
    return walker.out;
}

double contrastRatio(Color4B a, Color4B b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::string> faults(Scene* scene, OffscreenRenderer& renderer) {
    std::vector<std::string> found;
    const std::vector<Drawn> drawn = gather(scene);
    const Size win = Director::getInstance()->getWinSize();
    const Rect window(0, 0, win.width, win.height);
    const Frame shown = draw(renderer);
    const float scale = static_cast<float>(renderer.height()) / win.height;
    int shaded = -1;
    for (const Drawn& d : drawn)
        if (d.kind == Drawn::Kind::Dimming && d.bounds.size.width >= win.width - 1 &&
            d.bounds.size.height >= win.height - 1)
            shaded = std::max(shaded, d.order);
    for (const Drawn& t : drawn) {
        if (t.kind != Drawn::Kind::Text || t.order < shaded) continue;
        const Rect& b = t.bounds;
        auto inside = [&b](const Rect& r, float margin) {
            return b.minX() >= r.minX() + margin - 0.5f && b.maxX() <= r.maxX() - margin + 0.5f &&
                   b.minY() >= r.minY() + margin - 0.5f && b.maxY() <= r.maxY() - margin + 0.5f;
        };
        if (!inside(window, 0)) found.push_back(describe(t) + " is cut by the window's edge");
        if (t.plate && !inside(t.plateBounds, kPlateMargin)) {
            char box[96];
            std::snprintf(
                box, sizeof box, " (%.0f, %.0f) %.0f x %.0f", static_cast<double>(t.plateBounds.minX()),
                static_cast<double>(t.plateBounds.minY()), static_cast<double>(t.plateBounds.size.width),
                static_cast<double>(t.plateBounds.size.height));
            found.push_back(describe(t) + " reaches past its plate " + t.plate->typeName() + box);
        }
        for (const Drawn& o : drawn) {
            if (&o == &t || o.kind == Drawn::Kind::Dimming || isAncestor(o.node, t.node) ||
                isAncestor(t.node, o.node))
                continue;
            // The tutorial's bubble and finger stay up through a step while the player uses the screen under
            // them, so they may not cover its texts; any other overlay is a panel, a pop-up or a tip the
            // player asked for, shown for a moment over what it explains.
            const bool passing = o.root->getZOrder() == SceneManager::getZOrderByType(Child_guide);
            if (o.root != t.root && (!passing || o.order < t.order || o.kind == Drawn::Kind::Text)) continue;
            if (!intersection(b, o.bounds)) continue;
            const bool widget = o.kind == Drawn::Kind::Control || o.kind == Drawn::Kind::TapTarget;
            if (o.kind == Drawn::Kind::Text) {
                if (o.order > t.order) found.push_back(describe(t) + " overlaps the text " + describe(o));
            } else if (widget) {
                found.push_back(describe(t) + " overlaps the widget " + describe(o));
            } else if (o.order > t.order) {
                found.push_back(describe(t) + " is covered by " + describe(o));
            }
        }
        const std::optional<double> ratio = rimContrast(t.node, b, shown, renderer, scale);
        const double need = t.large ? kLargeContrast : kNormalContrast;
        if (ratio && *ratio < need) {
            char figure[64];
            std::snprintf(figure, sizeof figure, " reads at %.2f:1 against its rim (needs %.1f:1)", *ratio,
                          need);
            found.push_back(describe(t) + figure);
        }
    }
    // The tutorial's bubble stays up while the player must use the controls: it may cover none of them.
    for (const Drawn& bubble : drawn) {
        if (!dynamic_cast<NineSliceSprite*>(bubble.node) || bubble.order < shaded ||
            bubble.root->getZOrder() != SceneManager::getZOrderByType(Child_guide))
            continue;
        for (const Drawn& o : drawn) {
            const bool widget = o.kind == Drawn::Kind::Control || o.kind == Drawn::Kind::TapTarget;
            if (widget && o.root != bubble.root && o.order > shaded && intersection(bubble.bounds, o.bounds))
                found.push_back("the tutorial's bubble" +
                                describe(bubble).substr(describe(bubble).find(" at")) +
                                " covers the widget " + describe(o));
        }
    }
    return found;
}

}  // namespace layout
