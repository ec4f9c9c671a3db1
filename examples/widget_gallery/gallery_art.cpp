// Drawing the gallery's pictures with anti-aliased rounded boxes and discs, rendering its bitmap font from
// the default TrueType face, and writing the font and particle files.
#include "examples/widget_gallery/gallery_art.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/resources/file_system.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/font_cache.h"
#include "engine/widgets/line_breaker.h"

namespace examples {
using namespace engine;

namespace {

struct Pixels {
    int w, h;
    std::vector<uint8_t> rgba;
    Pixels(int width, int height) : w(width), h(height), rgba(rgbaBytes(width, height), 0) {}
};

Color4B mix(Color4B a, Color4B b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Paints c over the pixel with the given coverage (source over, straight alpha).
void paint(Pixels& p, int x, int y, Color4B c, float coverage) {
    if (x < 0 || y < 0 || x >= p.w || y >= p.h || coverage <= 0) return;
    uint8_t* d = &p.rgba[rgbaOffset(x, y, p.w)];
    float sa = c.a / 255.0f * std::min(coverage, 1.0f), da = d[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    const uint8_t src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k)
        d[k] = static_cast<uint8_t>(std::lround((src[k] * sa + d[k] * da * (1 - sa)) / oa));
    d[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

// A box with rounded corners: a vertical gradient from top to bottom inside a border.
void roundedBox(Pixels& p, float x0, float y0, float x1, float y1, float radius, Color4B top, Color4B bottom,
                Color4B border, float borderWidth) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
            float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0) continue;
            Color4B fill = mix(top, bottom, (py - y0) / (y1 - y0));
            Color4B c = mix(fill, border, std::clamp(d + borderWidth + 0.5f, 0.0f, 1.0f));
            paint(p, x, y, c, cover);
        }
    }
}

// An ellipse of half-axes rx, ry with a radial gradient and a rim.
void disc(Pixels& p, float cx, float cy, float rx, float ry, Color4B inner, Color4B outer, Color4B rim,
          float rimWidth) {
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            float dx = (static_cast<float>(x) + 0.5f - cx) / rx,
                  dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            float r = std::sqrt(dx * dx + dy * dy);
            float d = (r - 1) * std::min(rx, ry);  // roughly the distance to the edge in pixels
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0) continue;
            Color4B c = mix(mix(inner, outer, r), rim, std::clamp(d + rimWidth + 0.5f, 0.0f, 1.0f));
            paint(p, x, y, c, cover);
        }
    }
}

TexturePtr textureOf(const Pixels& p, const char* name) {
    auto tex = std::make_shared<Texture>(p.w, p.h, p.rgba, name);
    TextureCache::getInstance()->addTexture(name, tex);
    return tex;
}

bool savePng(const Pixels& p, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.w, p.h, 32,
                                                        p.w * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) ENGINE_LOG("gallery: cannot write %s: %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool saveText(const std::string& text, const std::string& path) {
    bool ok = FileSystem::writeFileAtomically(path, text);
    if (!ok) ENGINE_LOG("gallery: cannot write %s", path.c_str());
    return ok;
}

const Color4B kInk{70, 45, 30, 255};
const Color4B kGold{232, 188, 72, 255};

void makePictures() {
    Pixels panel(48, 48);
    roundedBox(panel, 1, 1, 47, 47, 12, {250, 240, 212, 255}, {232, 214, 176, 255}, kInk, 3);
    textureOf(panel, GalleryArt::kPanel);

    struct Lacquer {
        const char* name;
        Color4B top, bottom, rim;
    } buttons[] = {
        {GalleryArt::kButtonNormal, {196, 44, 36, 255}, {128, 18, 16, 255}, kGold},
        {GalleryArt::kButtonPressed, {236, 92, 60, 255}, {178, 40, 28, 255}, {255, 226, 130, 255}},
        {GalleryArt::kButtonDisabled, {150, 144, 138, 255}, {104, 100, 96, 255}, {180, 176, 170, 255}}};
    for (const auto& b : buttons) {
        Pixels px(48, 48);
        roundedBox(px, 1, 1, 47, 47, 14, b.top, b.bottom, b.rim, 3);
        textureOf(px, b.name);
    }

    Pixels track(240, 16);
    roundedBox(track, 0, 0, 240, 16, 8, {60, 40, 28, 255}, {92, 66, 48, 255}, {40, 26, 18, 255}, 2);
    textureOf(track, GalleryArt::kSliderTrack);
    Pixels fill(240, 16);
    roundedBox(fill, 0, 0, 240, 16, 8, {255, 226, 120, 255}, {214, 150, 40, 255}, {40, 26, 18, 255}, 2);
    textureOf(fill, GalleryArt::kSliderFill);
    Pixels thumb(30, 30);
    disc(thumb, 15, 15, 14, 14, {255, 240, 180, 255}, {210, 150, 40, 255}, kInk, 2.5f);
    textureOf(thumb, GalleryArt::kSliderThumb);

    Pixels frame(312, 32);
    roundedBox(frame, 0, 0, 312, 32, 10, {70, 46, 32, 255}, {50, 32, 22, 255}, kGold, 2);
    textureOf(frame, GalleryArt::kBarFrame);
    Pixels bar(300, 20);
    roundedBox(bar, 0, 0, 300, 20, 7, {120, 220, 90, 255}, {40, 140, 40, 255}, {20, 70, 20, 255}, 1.5f);
    textureOf(bar, GalleryArt::kBarFill);
    Pixels gauge(40, 120);
    roundedBox(gauge, 0, 0, 40, 120, 12, {120, 190, 255, 255}, {30, 80, 200, 255}, {20, 30, 90, 255}, 2);
    textureOf(gauge, GalleryArt::kGaugeFill);

    Pixels coin(40, 40);
    disc(coin, 20, 20, 19, 19, {255, 244, 170, 255}, {222, 160, 40, 255}, {150, 96, 20, 255}, 2.5f);
    roundedBox(coin, 15, 15, 25, 25, 2, {120, 76, 16, 255}, {120, 76, 16, 255}, {120, 76, 16, 255}, 1);
    textureOf(coin, GalleryArt::kCoin);

    // A pennant on a pole, pointing right: it shows which way a sprite is flipped.
    Pixels pennant(48, 40);
    roundedBox(pennant, 2, 0, 7, 40, 2, kInk, kInk, kInk, 1);
    for (int y = 0; y < 24; ++y) {
        for (int x = 7; x < 48; ++x) {
            float half = 12 * (1 - (static_cast<float>(x - 7) + 0.5f) /
                                       41.0f);  // half height of the triangle at this column
            float d = std::fabs(static_cast<float>(y) + 0.5f - 12) - half;
            paint(pennant, x, y,
                  mix({220, 50, 40, 255}, {150, 20, 20, 255}, static_cast<float>(x - 7) / 41.0f),
                  std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
    textureOf(pennant, GalleryArt::kPennant);
}

void makeCoinAnimation() {
    const int size = 64;
    Pixels sheet(size * GalleryArt::kCoinFrames, size);
    for (int i = 0; i < GalleryArt::kCoinFrames; ++i) {
        Pixels f(size, size);
        float turn = std::fabs(std::cos(static_cast<float>(i) / GalleryArt::kCoinFrames * 3.14159265f));
        float rx = std::max(3.0f, 28 * turn);
        disc(f, 32, 32, rx, 28, {255, 244, 170, 255}, {222, 160, 40, 255}, {150, 96, 20, 255}, 3);
        if (turn > 0.4f) {
            float hw = 6 * turn;
            roundedBox(f, 32 - hw, 26, 32 + hw, 38, 1.5f, {120, 76, 16, 255}, {120, 76, 16, 255},
                       {120, 76, 16, 255}, 1);
        }
        for (int y = 0; y < size; ++y) {
            std::memcpy(&sheet.rgba[rgbaOffset(i * size, y, sheet.w)], &f.rgba[rgbaOffset(0, y, size)],
                        static_cast<size_t>(size) * 4);
        }
    }
    TexturePtr tex = textureOf(sheet, "gallery/coin_sheet.png");
    for (int i = 0; i < GalleryArt::kCoinFrames; ++i) {
        auto frame = std::make_shared<SpriteFrame>();
        frame->texture = tex;
        frame->rect = Rect(static_cast<float>(i * size), 0, size, size);
        frame->originalSize = {size, size};
        char name[64];
        std::snprintf(name, sizeof name, "%s%04d.png", GalleryArt::kCoinFramePrefix, i);
        frame->name = name;
        SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6)), s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12)), s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18)), s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F)), s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Gold glyphs with a dark outline, packed into one page.
bool makeFont(const std::string& dir) {
    const int size = 30, outline = 2, pageW = 512;
    std::string face = FontCache::getInstance()->resolve("");
    if ((!TTF_WasInit() && TTF_Init() != 0) || face.empty()) {
        ENGINE_LOG("gallery: no TrueType face for the bitmap font");
        return false;
    }
    TTF_Font* font = TTF_OpenFont(face.c_str(), size);
    if (!font) {
        ENGINE_LOG("gallery: cannot open %s: %s", face.c_str(), TTF_GetError());
        return false;
    }
    struct Cell {
        char32_t code;
        int advance;
        Pixels px{0, 0};
        int x = 0, y = 0;
    };
    std::vector<Cell> cells;
    int lineHeight = TTF_FontHeight(font) + 2 * outline;
    for (char32_t c : LineBreaker::decode(GalleryArt::kFontCharacters)) {
        Cell cell{c, 0};
        int minx, maxx, miny, maxy, adv = 0;
        TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv);
        cell.advance = adv + outline;
        std::string s = utf8(c);
        SDL_Surface* fillRaw =
            c == U' ' ? nullptr : TTF_RenderUTF8_Blended(font, s.c_str(), {255, 255, 255, 255});
        TTF_SetFontOutline(font, outline);
        SDL_Surface* lineRaw =
            c == U' ' ? nullptr : TTF_RenderUTF8_Blended(font, s.c_str(), {255, 255, 255, 255});
        TTF_SetFontOutline(font, 0);
        SDL_Surface* fill = fillRaw ? SDL_ConvertSurfaceFormat(fillRaw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_Surface* edge = lineRaw ? SDL_ConvertSurfaceFormat(lineRaw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (fill && edge) {
            cell.px = Pixels(edge->w, edge->h);
            for (int y = 0; y < edge->h; ++y) {
                for (int x = 0; x < edge->w; ++x) {
                    uint8_t a = static_cast<const uint8_t*>(edge->pixels)[y * edge->pitch + x * 4 + 3];
                    paint(cell.px, x, y, {60, 30, 12, 255}, a / 255.0f);
                }
            }
            for (int y = 0; y < fill->h; ++y) {
                Color4B gold = mix({255, 246, 170, 255}, {236, 140, 24, 255},
                                   static_cast<float>(y) / static_cast<float>(fill->h));
                for (int x = 0; x < fill->w; ++x) {
                    uint8_t a = static_cast<const uint8_t*>(fill->pixels)[y * fill->pitch + x * 4 + 3];
                    paint(cell.px, x + outline, y + outline, gold, a / 255.0f);
                }
            }
        }
        SDL_FreeSurface(fill), SDL_FreeSurface(edge), SDL_FreeSurface(fillRaw), SDL_FreeSurface(lineRaw);
        cells.push_back(std::move(cell));
    }
    TTF_CloseFont(font);

    int x = 0, y = 0, rowH = 0;
    for (Cell& c : cells) {
        if (x + c.px.w > pageW) x = 0, y += rowH + 1, rowH = 0;
        c.x = x, c.y = y;
        x += c.px.w + 1;
        rowH = std::max(rowH, c.px.h);
    }
    int pageH = 1;
    while (pageH < y + rowH) pageH *= 2;
    Pixels page(pageW, pageH);
    std::string fnt =
        "info face=\"gallery gold\" size=" + std::to_string(size) +
        " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    fnt += "common lineHeight=" + std::to_string(lineHeight) +
           " base=" + std::to_string(lineHeight - outline) + " scaleW=" + std::to_string(pageW) +
           " scaleH=" + std::to_string(pageH) + " pages=1 packed=0\n";
    fnt += "page id=0 file=\"gallery_gold.png\"\nchars count=" + std::to_string(cells.size()) + "\n";
    for (const Cell& c : cells) {
        for (int row = 0; row < c.px.h; ++row) {
            std::memcpy(&page.rgba[rgbaOffset(c.x, c.y + row, pageW)], &c.px.rgba[rgbaOffset(0, row, c.px.w)],
                        static_cast<size_t>(c.px.w) * 4);
        }
        fnt += "char id=" + std::to_string(static_cast<uint32_t>(c.code)) + " x=" + std::to_string(c.x) +
               " y=" + std::to_string(c.y) + " width=" + std::to_string(c.px.w) +
               " height=" + std::to_string(c.px.h) +
               " xoffset=0 yoffset=0 xadvance=" + std::to_string(c.advance) + " page=0 chnl=15\n";
    }
    return savePng(page, dir + "gallery_gold.png") && saveText(fnt, GalleryArt::fontPath(dir));
}

bool makeParticleFile(const std::string& dir) {
    Pixels spark(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            float r = std::hypot(static_cast<float>(x) + 0.5f - 16, static_cast<float>(y) + 0.5f - 16) / 16;
            float a = std::clamp(1 - r, 0.0f, 1.0f);
            paint(spark, x, y, {255, 255, 255, 255}, a * a);
        }
    }
    const std::pair<const char*, const char*> keys[] = {
        {"maxParticles", "<integer>140</integer>"},
        {"duration", "<real>-1</real>"},
        {"emitterType", "<integer>0</integer>"},
        {"angle", "<real>90</real>"},
        {"angleVariance", "<real>14</real>"},
        {"speed", "<real>80</real>"},
        {"speedVariance", "<real>25</real>"},
        {"gravityx", "<real>0</real>"},
        {"gravityy", "<real>30</real>"},
        {"particleLifespan", "<real>1.1</real>"},
        {"particleLifespanVariance", "<real>0.35</real>"},
        {"startColorRed", "<real>1</real>"},
        {"startColorGreen", "<real>0.62</real>"},
        {"startColorBlue", "<real>0.18</real>"},
        {"startColorAlpha", "<real>0.85</real>"},
        {"startColorVarianceGreen", "<real>0.1</real>"},
        {"finishColorRed", "<real>0.85</real>"},
        {"finishColorGreen", "<real>0.12</real>"},
        {"finishColorBlue", "<real>0.05</real>"},
        {"finishColorAlpha", "<real>0</real>"},
        {"startParticleSize", "<real>36</real>"},
        {"startParticleSizeVariance", "<real>10</real>"},
        {"finishParticleSize", "<real>12</real>"},
        {"sourcePositionVariancex", "<real>18</real>"},
        {"sourcePositionVariancey", "<real>4</real>"},
        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>1</integer>"},
        {"textureFileName", "<string>gallery_spark.png</string>"},
    };
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : keys) plist += "  <key>" + std::string(k) + "</key>" + v + "\n";
    plist += "</dict>\n</plist>\n";
    return savePng(spark, dir + "gallery_spark.png") && saveText(plist, GalleryArt::particlePath(dir));
}

}  // namespace

bool GalleryArt::generate(const std::string& dir) {
    makePictures();
    makeCoinAnimation();
    if (!FileSystem::makeDirectories(dir)) {
        ENGINE_LOG("gallery: cannot make %s", dir.c_str());
        return false;
    }
    bool font = makeFont(dir);
    bool particles = makeParticleFile(dir);
    return font && particles;
}

}  // namespace examples
