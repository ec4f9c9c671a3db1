// Bitmap fonts baked from the bundled CJK face with FreeType: each glyph is rendered, given a dilated
// outline, an optional drop shadow and a vertical gradient fill, packed onto one page (or, when that would
// exceed kMaxFontPage, onto several pages of one size) and described in a BMFont .fnt.
#include "fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "bake.h"
#include "game/data/asset_manifest.h"
#include "sheet.h"

namespace assetgen {

namespace {

Rgb c(uint32_t v) {
    return hex(v);
}

// Texts the screens draw with bitmap fonts, besides the names from the language file.
const std::vector<std::string> kNoticeTexts = {"征战部队出现", "巡逻部队出现", "出现", "音乐", "音效"};
const std::vector<std::string> kTitleTexts = {"关卡选择", "tessarind百科", "设置", "联系我们",
                                              "提示",     "登陆奖励",      "杀"};

}  // namespace

// Every font is rimmed in near-black ink, 3 pixels wide or more but for the small task font, so its text
// keeps a contrast of 4.5:1 or more on any picture, and stays dark under a tint (the red loss label is the
// gold font tinted red).
const std::vector<FontSpec>& fontSpecs() {
    static const std::vector<FontSpec> specs = {
        {assets::kCommonFont, {30, c(0xfff6d8), c(0xf0c060), c(0x160a04), 3, 2}, true, kNoticeTexts},
        {assets::kComboFont,
         {46, c(0xfff080), c(0xff5a20), c(0x160604), 4, 3},
         false,
         {"combo", "%d combo(%d)"}},
        {assets::kSkillNameFont, {44, c(0xfffbe0), c(0xf0a020), c(0x1a0604), 4, 3}, true, {}},
        {assets::kGoldFont, {36, c(0xfff6a0), c(0xf0a020), c(0x120802), 4, 2}, false, {"+", "-"}},
        {assets::kKillFont, {60, c(0xff6040), c(0xc01a10), c(0x0e0604), 4, 3}, false, {"斩"}},
        {assets::kUiFont, {32, c(0xfff2c0), c(0xe8b040), c(0x160a04), 3, 2}, true, {"恭喜开启新关卡"}},
        // 20 px with a 2 px rim: its lines stand 24 points apart in the task panel.
        {assets::kTaskFont, {20, c(0xffffff), c(0xf0e6d0), c(0x160e0a), 2, 1}, false, {"0/", ":"}},
        {assets::kUiTitleFont, {34, c(0xfff8e0), c(0xf0d090), c(0x160a04), 3, 2}, true, kTitleTexts},
        {assets::kTitleFont, {24, c(0xfff4b0), c(0xf0b840), c(0x160a04), 3, 1}, true, {"%d倍", "倍"}},
        {assets::kTitle2Font, {24, c(0xffffa0), c(0xf0c020), c(0x160a04), 3, 1}, true, {"开启"}},
        {assets::kYellowNumFont, {28, c(0xffff80), c(0xf0b010), c(0x140c02), 3, 1}, false, {}},
    };
    return specs;
}

std::vector<char32_t> utf8ToCodepoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        size_t n = 0;
        if (b < 0x80)
            cp = b, n = 1;
        else if ((b >> 5) == 6)
            cp = b & 0x1f, n = 2;
        else if ((b >> 4) == 14)
            cp = b & 0x0f, n = 3;
        else if ((b >> 3) == 30)
            cp = b & 0x07, n = 4;
        else {
            ++i;
            continue;
        }
        if (i + n > s.size()) break;
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

std::vector<char32_t> requiredCodepoints(const FontSpec& desc, const Content& content) {
    std::set<char32_t> set;
    for (char32_t a = 32; a < 127; ++a) set.insert(a);
    for (const std::string& t : desc.texts)
        for (char32_t cp : utf8ToCodepoints(t)) set.insert(cp);
    if (desc.allLanguage) {
        for (const auto& [key, value] : content.language)
            for (char32_t cp : utf8ToCodepoints(value)) set.insert(cp);
    }
    std::erase_if(set, [](char32_t cp) { return cp < 32 || cp == 0x7f; });
    return std::vector<char32_t>(set.begin(), set.end());
}

namespace {

struct Glyph {
    char32_t cp;
    Surface image;
    int xoffset, yoffset, xadvance;
};

// One page of a font: the run [first, last) of the glyphs, their sheet and where the packer put them.
struct FontPage {
    size_t first = 0, last = 0;
    SheetBuilder sheet{false};
    std::vector<PackedFrame> packed;
    int w = 0, h = 0;
};

// Where pixel (x, y) lies in a grey mask of the width.
size_t maskAt(int x, int y, int w) {
    return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
}

// Grey mask dilated by a disc of the given radius.
std::vector<uint8_t> dilate(const std::vector<uint8_t>& m, int w, int h, int r) {
    if (r <= 0) return m;
    std::vector<uint8_t> out(m.size(), 0);
    std::vector<std::pair<int, int>> disc;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r + r) disc.push_back({dx, dy});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t v = m[maskAt(x, y, w)];
            if (!v) continue;
            for (auto [dx, dy] : disc) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                uint8_t& o = out[maskAt(nx, ny, w)];
                if (o < v) o = v;
            }
        }
    }
    return out;
}

}  // namespace

bool bakeFont(const FontSpec& desc, const std::vector<char32_t>& codepoints, const fs::path& out,
              const std::string& facePath) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0) return false;
    FT_Face face;
    if (FT_New_Face(lib, facePath.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(lib);
        return false;
    }
    const FontStyle& st = desc.style;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(st.size));
    int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
    int pad = st.outlineWidth + st.shadow + 1;
    int base = ascender + st.outlineWidth;
    int lineHeight = ascender + descender + 2 * st.outlineWidth;

    std::vector<Glyph> glyphs;
    for (char32_t cp : codepoints) {
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (index == 0 && cp != ' ') continue;  // the face lacks it; the check reports it
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        int bw = static_cast<int>(g->bitmap.width), bh = static_cast<int>(g->bitmap.rows);
        int w = bw + 2 * pad, h = bh + 2 * pad;
        std::vector<uint8_t> fill(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                fill[maskAt(x + pad, y + pad, w)] = g->bitmap.buffer[y * g->bitmap.pitch + x];
        std::vector<uint8_t> outline = dilate(fill, w, h, st.outlineWidth);
        Surface img = makeSurface(w, h);
        cairo_surface_flush(img.get());
        unsigned char* data = cairo_image_surface_get_data(img.get());
        int stride = cairo_image_surface_get_stride(img.get());
        int top = g->bitmap_top;  // rows above the baseline
        for (int y = 0; y < h; ++y) {
            // gradient over the line: 0 at the ascender, 1 at the baseline
            double lineY = (ascender - top) + (y - pad);
            double t = std::clamp(lineY / std::max(1, ascender), 0.0, 1.0);
            Rgb fc = mix(st.top, st.bottom, t);
            uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int x = 0; x < w; ++x) {
                double a = 0, r = 0, gg = 0, b = 0;  // premultiplied accumulation, back to front
                auto over = [&](const Rgb& col, double alpha) {
                    r = col.r * alpha + r * (1 - alpha);
                    gg = col.g * alpha + gg * (1 - alpha);
                    b = col.b * alpha + b * (1 - alpha);
                    a = alpha + a * (1 - alpha);
                };
                if (st.shadow > 0) {
                    int sx = x - st.shadow, sy = y - st.shadow;
                    if (sx >= 0 && sy >= 0) over(Rgb{0, 0, 0, 1}, outline[maskAt(sx, sy, w)] / 255.0 * 0.5);
                }
                if (st.outlineWidth > 0) over(st.outline, outline[maskAt(x, y, w)] / 255.0);
                over(fc, fill[maskAt(x, y, w)] / 255.0);
                auto q = [](double v) {
                    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
                };
                row[x] = (q(a) << 24) | (q(r) << 16) | (q(gg) << 8) | q(b);
            }
        }
        cairo_surface_mark_dirty(img.get());
        Glyph gl;
        gl.cp = cp;
        gl.xoffset = g->bitmap_left - pad;
        gl.yoffset = base - top - pad;
        gl.xadvance = static_cast<int>(g->advance.x >> 6) + st.outlineWidth;
        gl.image = std::move(img);
        glyphs.push_back(std::move(gl));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    // Glyphs in code point order, split into the fewest runs whose pages each fit kMaxFontPage.
    std::vector<FontPage> pages;
    int pw = 0, ph = 0;
    for (size_t count = 1;; ++count) {
        pages.clear();
        pages.resize(count);
        pw = ph = 0;
        bool fits = true;
        for (size_t p = 0; p < count && fits; ++p) {
            FontPage& fp = pages[p];
            fp.first = glyphs.size() * p / count;
            fp.last = glyphs.size() * (p + 1) / count;
            for (size_t i = fp.first; i < fp.last; ++i) {
                // The sheet holds a reference of its own: a layout that does not fit is thrown away.
                fp.sheet.add(std::to_string(static_cast<uint32_t>(glyphs[i].cp)),
                             Surface(cairo_surface_reference(glyphs[i].image.get())));
            }
            fp.packed = fp.sheet.pack(&fp.w, &fp.h);
            pw = std::max(pw, fp.w);
            ph = std::max(ph, fp.h);
            fits = fp.w <= kMaxFontPage && fp.h <= kMaxFontPage;
        }
        if (fits || count >= glyphs.size()) break;  // a single glyph too large keeps a page of its own
    }
    fs::path fntPath = out / desc.path;
    auto pngPath = [&](size_t p) {
        fs::path png = fntPath;
        if (pages.size() > 1) png.replace_filename(fntPath.stem().string() + "_" + std::to_string(p));
        return png.replace_extension(".png");
    };
    std::ostringstream o;
    std::string faceName = fs::path(desc.path).stem().string();
    o << "info face=\"" << faceName << "\" size=" << st.size << " bold=0 italic=0 charset=\"\" unicode=1 "
      << "stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=" << st.outlineWidth << "\n";
    o << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pw << " scaleH=" << ph
      << " pages=" << pages.size() << " packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    for (size_t p = 0; p < pages.size(); ++p)
        o << "page id=" << p << " file=\"" << pngPath(p).filename().string() << "\"\n";
    o << "chars count=" << glyphs.size() << "\n";
    for (size_t p = 0; p < pages.size(); ++p) {
        for (size_t i = pages[p].first; i < pages[p].last; ++i) {
            const Glyph& gl = glyphs[i];
            const PackedFrame& f = pages[p].packed[i - pages[p].first];
            bool blank = gl.cp == ' ';
            o << "char id=" << static_cast<uint32_t>(gl.cp) << " x=" << f.x << " y=" << f.y
              << " width=" << (blank ? 0 : f.w) << " height=" << (blank ? 0 : f.h)
              << " xoffset=" << gl.xoffset << " yoffset=" << gl.yoffset << " xadvance=" << gl.xadvance
              << " page=" << p << " chnl=15\n";
        }
    }
    o << "kernings count=0\n";
    // Every page is scaleW x scaleH, the size the reader expects of each.
    for (size_t p = 0; p < pages.size(); ++p) {
        if (!writePng(pages[p].sheet.compose(pages[p].packed, pw, ph), pngPath(p))) return false;
    }
    return writeText(fntPath, o.str());
}

bool readFontFile(const fs::path& fnt, FontFileInfo* info) {
    bool ok = false;
    std::string text = readText(fnt, &ok);
    if (!ok) return false;
    // The number after " key=" in a line, or -1.
    auto number = [](const std::string& line, const char* key) {
        size_t p = line.find(std::string(" ") + key + "=");
        return p == std::string::npos ? -1L
                                      : std::strtol(line.c_str() + p + std::strlen(key) + 2, nullptr, 10);
    };
    std::istringstream in(text);
    std::string line;
    bool sawCommon = false;
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) == 0) {
            sawCommon = true;
            info->scaleW = static_cast<int>(number(line, "scaleW"));
            info->scaleH = static_cast<int>(number(line, "scaleH"));
        }
        if (line.rfind("page ", 0) == 0) {
            long id = number(line, "id");
            size_t q = line.find("file=\"");
            size_t e = q == std::string::npos ? q : line.find('"', q + 6);
            if (id < 0 || id > 1000 || e == std::string::npos) return false;
            if (info->pages.size() <= static_cast<size_t>(id))
                info->pages.resize(static_cast<size_t>(id) + 1);
            info->pages[static_cast<size_t>(id)] = line.substr(q + 6, e - q - 6);
        }
        if (line.rfind("char ", 0) == 0) {
            long id = number(line, "id");
            if (id < 0) return false;
            info->chars.push_back(static_cast<char32_t>(id));
        }
    }
    bool everyPage = std::none_of(info->pages.begin(), info->pages.end(), [](auto& p) { return p.empty(); });
    return sawCommon && !info->pages.empty() && everyPage;
}

void addFontJobs(std::vector<Job>& jobs, const BakeContext& ctx) {
    std::string face = ctx.options.defaultFont.string();
    for (const FontSpec& desc : fontSpecs()) {
        std::vector<char32_t> cps = requiredCodepoints(desc, ctx.content);
        const FontSpec* sp = &desc;
        jobs.push_back({desc.path,
                        [sp, cps, face](const fs::path& out) { return bakeFont(*sp, cps, out, face); },
                        desc.allLanguage ? 12 : 2});
    }
}

}  // namespace assetgen
