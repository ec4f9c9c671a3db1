// Bitmap fonts: each font holds its fixed texts, the notice fonts every character of the language file, and
// the baked file gives the engine's reader glyphs with real pixels on the page; a font too large for one page
// comes out on several, each within the page limit.
#include "fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "assetgen_test_support.h"
#include "engine/widgets/bitmap_font.h"

namespace {

using namespace assetgen;

const FontSpec& desc(const std::string& path) {
    for (const FontSpec& s : fontSpecs())
        if (s.path == path) return s;
    static FontSpec none;
    ADD_FAILURE() << "no font " << path;
    return none;
}

bool holds(const std::vector<char32_t>& cps, const std::string& text) {
    for (char32_t c : utf8ToCodepoints(text))
        if (!std::binary_search(cps.begin(), cps.end(), c)) return false;
    return true;
}

TEST(BitmapFonts, EachFontHoldsTheTextsDrawnWithIt) {
    Content content = loadContent(assetgen_test::contentDir());
    ASSERT_TRUE(content.languageLoaded);
    struct Case {
        const char* font;
        std::string text;
    };
    std::vector<Case> cases = {
        {"font/font_kill.fnt", "斩"},
        {"font/font_gold.fnt", "+1234567890-"},
        {"font/font_combo.fnt", "12 combo(3)"},
        {"font/font_common.fnt", "征战部队出现巡逻部队音乐音效"},
        {"font/font_uiTitle.fnt", "关卡选择tessarind百科设置联系我们提示登陆奖励杀"},
        {"font/font_ui.fnt", "恭喜开启新关卡"},
        {"font/font_title.fnt", "50倍"},
        {"font/font_title_2.fnt", "开启"},
        {"font/font_yellowNum.fnt", "9999"},
        {"font/font_task.fnt", "0/12 03:00"},
    };
    // names announced on banners and written on cards come from the language file
    for (const char* key : {"skill_30006_name", "npc_10006_name", "title_16_name", "scene_40006_name"}) {
        ASSERT_TRUE(content.language.count(key)) << key;
        cases.push_back({"font/font_skillName.fnt", content.language[key]});
        cases.push_back({"font/font_common.fnt", content.language[key] + "出现"});
        cases.push_back({"font/font_title.fnt", content.language[key]});
        cases.push_back({"font/font_title_2.fnt", content.language[key] + "开启"});
    }
    for (const Case& c : cases)
        EXPECT_TRUE(holds(requiredCodepoints(desc(c.font), content), c.text)) << c.font << " " << c.text;
}

TEST(BitmapFonts, BakedFontGivesTheEngineGlyphsWithPixels) {
    namespace fs = std::filesystem;
    fs::path out = assetgen_test::freshDir("font");
    const FontSpec& kill = desc("font/font_kill.fnt");
    std::vector<char32_t> cps = {U' ', U'0', U'斩'};
    ASSERT_TRUE(bakeFont(kill, cps, out, ASSETGEN_DEFAULT_FONT));
    std::ifstream in(out / kill.path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    auto font = engine::BitmapFont::parse(ss.str(), &err);
    ASSERT_TRUE(font) << err;
    EXPECT_EQ(font->pageFile(), "font_kill.png");
    EXPECT_TRUE(fs::exists(out / "font" / "font_kill.png"));
    const auto* g = font->glyph(U'斩');
    ASSERT_NE(g, nullptr);
    EXPECT_GE(g->rect.size.width, kill.style.size * 0.8) << "a full-width glyph with its outline";
    EXPECT_GT(g->xAdvance, kill.style.size * 0.8);
    EXPECT_GT(font->lineHeight(), kill.style.size);
    ASSERT_NE(font->glyph(U' '), nullptr);
    EXPECT_EQ(font->glyph(U'1'), nullptr) << "only what was asked for";
}

TEST(BitmapFonts, AFontTooLargeForOnePageIsBakedOntoSeveralWithinTheLimit) {
    namespace fs = std::filesystem;
    Content content = loadContent(assetgen_test::contentDir());
    ASSERT_TRUE(content.languageLoaded);
    fs::path out = assetgen_test::freshDir("font_pages");
    const FontSpec& names = desc("font/font_skillName.fnt");
    std::vector<char32_t> cps = requiredCodepoints(names, content);
    ASSERT_TRUE(bakeFont(names, cps, out, ASSETGEN_DEFAULT_FONT));
    std::ifstream in(out / names.path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    auto font = engine::BitmapFont::parse(ss.str(), &err);
    ASSERT_TRUE(font) << err;
    ASSERT_GT(font->pageCount(), 1u) << "the skill-name font does not fit one page of " << kMaxFontPage;
    std::vector<size_t> glyphsOnPage(font->pageCount(), 0);
    for (char32_t cp : cps) {
        const auto* g = font->glyph(cp);
        if (g) ++glyphsOnPage[g->page];
    }
    for (size_t p = 0; p < font->pageCount(); ++p) {
        EXPECT_EQ(font->pageFile(p), "font_skillName_" + std::to_string(p) + ".png");
        Surface page(cairo_image_surface_create_from_png((out / "font" / font->pageFile(p)).c_str()));
        ASSERT_EQ(cairo_surface_status(page.get()), CAIRO_STATUS_SUCCESS) << font->pageFile(p);
        EXPECT_LE(surfaceWidth(page), kMaxFontPage);
        EXPECT_LE(surfaceHeight(page), kMaxFontPage);
        EXPECT_GT(glyphsOnPage[p], 0u) << "page " << p << " holds glyphs";
    }
    EXPECT_FALSE(fs::exists(out / "font" / "font_skillName.png")) << "no single page beside the split ones";
}

}  // namespace
