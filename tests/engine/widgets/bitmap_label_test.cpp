// Bitmap fonts and labels: parsing the BMFont text format (and rejecting malformed files), loading a font
// with its pages, and laying out UTF-8 text with advances, kerning, line breaks, alignment and missing
// glyphs.
#include <gtest/gtest.h>

#include "engine/core/reset_registry.h"
#include "engine/resources/file_system.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/bitmap_font.h"
#include "engine/widgets/bitmap_label.h"
#include "widget_test_support.h"

namespace {
using namespace engine;

const std::string kFont =
    "info face=\"Test Face\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"test.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=86 x=10 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15\n"
    "char id=26025 x=20 y=0 width=16 height=16 xoffset=0 yoffset=0 xadvance=18 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-3\n";

// A font on two pages: 'A' on page 0, 'V' and U+65A9 on page 1.
const std::string kTwoPageFont =
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=2\n"
    "page id=0 file=\"two_0.png\"\n"
    "page id=1 file=\"two_1.png\"\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0\n"
    "char id=86 x=0 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=11 page=1\n"
    "char id=26025 x=10 y=0 width=16 height=16 xoffset=0 yoffset=0 xadvance=18 "
    "page=1\n";

std::string replaced(const std::string& from, const std::string& to, const std::string& in = kFont) {
    std::string s = in;
    s.replace(s.find(from), from.size(), to);
    return s;
}

TEST(BitmapFont, ParsesGlyphsKerningAndMetrics) {
    std::string error;
    auto font = BitmapFont::parse(kFont, &error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->face(), "Test Face");
    EXPECT_EQ(font->pageFile(), "test.png");
    EXPECT_FLOAT_EQ(font->lineHeight(), 20);
    EXPECT_EQ(font->glyphCount(), 4u);
    const BitmapFont::Glyph* kill = font->glyph(U'斩');
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->rect, Rect(20, 0, 16, 16));
    EXPECT_FLOAT_EQ(kill->xAdvance, 18);
    EXPECT_FLOAT_EQ(font->kerning(U'A', U'V'), -3);
    EXPECT_FLOAT_EQ(font->kerning(U'V', U'A'), 0);
    EXPECT_EQ(font->glyph(U'x'), nullptr);
}

struct MalformedCase {
    const char* name;
    std::string text;
    const char* reason;  // part of the error text
};

class MalformedFonts : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFonts, AreRejectedWithAReason) {
    std::string error;
    EXPECT_EQ(BitmapFont::parse(GetParam().text, &error), nullptr);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedFonts,
    testing::Values(
        MalformedCase{"Empty", "", "no common"},
        MalformedCase{"NoCommon",
                      replaced("common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n", ""),
                      "no common"},
        MalformedCase{"ZeroLineHeight", replaced("lineHeight=20", "lineHeight=0"), "lineHeight"},
        MalformedCase{"FewerPagesThanDeclared", replaced("pages=1", "pages=2"), "names 2 pages"},
        MalformedCase{"NoPages", replaced("pages=1", "pages=0"), "bad pages"},
        MalformedCase{"PageTwice",
                      replaced("two_1.png\"", "two_0.png\"\npage id=1 file=\"b.png\"", kTwoPageFont),
                      "page 1 twice"},
        MalformedCase{"PageLineMissing", replaced("page id=0 file=\"two_0.png\"\n", "", kTwoPageFont),
                      "no line for page 0"},
        MalformedCase{"CharOnAMissingPage",
                      replaced("xadvance=12 page=0", "xadvance=12 page=2", kTwoPageFont), "missing page"},
        MalformedCase{"NoPage", replaced("page id=0 file=\"test.png\"\n", ""), "no page"},
        MalformedCase{"PageOutsideTheFolder", replaced("\"test.png\"", "\"../secret.png\""), "page file"},
        MalformedCase{"CharWithoutAdvance", replaced(" xadvance=12", ""), "xadvance"},
        MalformedCase{"CharNotANumber", replaced("char id=65 x=0", "char id=65 x=zero"), "line 5"},
        MalformedCase{"CharOutsideThePage", replaced("x=20 y=0 width=16", "x=60 y=0 width=16"),
                      "outside the page"},
        MalformedCase{"UnterminatedQuote", replaced("\"test.png\"", "\"test.png"), "line 3"},
        MalformedCase{"UnknownLine", kFont + "glyph id=1\n", "unknown line"},
        MalformedCase{"NoChars",
                      "common lineHeight=20 base=16 scaleW=64 scaleH=64\npage id=0 file=\"a.png\"\n",
                      "no char"}),
    [](const testing::TestParamInfo<MalformedCase>& p) { return p.param.name; });

class BitmapLabelTest : public testing::Test {
  protected:
    void SetUp() override {
        root_ = widget_test::freshResourceRoot();
        BitmapFont::purgeCache();
        widget_test::writeText(root_, "font/test.fnt", kFont);
        widget_test::writePng(root_, "font/test.png", 64, 64, {255, 255, 255, 255});
    }
    std::string root_;
};

TEST_F(BitmapLabelTest, FontFileLoadsWithItsPageAndIsShared) {
    const int decodedHere = TextureCache::getInstance()->mainThreadDecodes();
    auto font = BitmapFont::fromFile("font/test.fnt");
    ASSERT_NE(font, nullptr);
    // The page is decoded by the texture loader, not here; a label laid out meanwhile draws once it arrives.
    EXPECT_FALSE(font->pagesReady());
    auto label = BitmapLabel::createWithFont("A", font);
    EXPECT_EQ(label->getContentSize(), Size(12, 20));
    EXPECT_TRUE(widget_test::draw(*label).quads.empty());
    widget_test::finishImageLoads();
    EXPECT_EQ(TextureCache::getInstance()->mainThreadDecodes(), decodedHere);
    EXPECT_TRUE(font->pagesReady());
    EXPECT_EQ(widget_test::draw(*label).quads.size(), 1u);
    ASSERT_NE(font->page(), nullptr);
    EXPECT_EQ(font->page()->texture->width(), 64);
    EXPECT_EQ(BitmapFont::fromFile("font/test.fnt"), font);
}

TEST_F(BitmapLabelTest, TheResetBetweenTestsForgetsTheLoadedFonts) {
    auto font = BitmapFont::fromFile("font/test.fnt");
    ASSERT_NE(font, nullptr);
    ResetRegistry::resetAll();
    FileSystem::getInstance()->setResourceRoot(root_);
    EXPECT_NE(BitmapFont::fromFile("font/test.fnt"), font);
}

TEST_F(BitmapLabelTest, GlyphsOfAMultiPageFontDrawFromTheirOwnPage) {
    widget_test::writeText(root_, "font/two.fnt", kTwoPageFont);
    widget_test::writePng(root_, "font/two_0.png", 64, 64, {255, 255, 255, 255});
    widget_test::writePng(root_, "font/two_1.png", 64, 64, {255, 0, 0, 255});
    auto font = BitmapFont::fromFile("font/two.fnt");
    ASSERT_NE(font, nullptr);
    widget_test::finishImageLoads();
    ASSERT_EQ(font->pageCount(), 2u);
    EXPECT_EQ(font->pageFile(1), "two_1.png");
    ASSERT_NE(font->page(1), nullptr);
    EXPECT_EQ(font->page(2), nullptr);

    auto label = BitmapLabel::createWithFont("AV斩A", font);
    label->setAnchorPoint({0, 0});
    RenderQueue q = widget_test::draw(*label);
    ASSERT_EQ(q.quads.size(), 4u);
    const Texture* pages[] = {font->page(0)->texture.get(), font->page(1)->texture.get()};
    EXPECT_NE(pages[0], pages[1]);
    struct Expected {
        size_t page;
        float u0;  // left texture coordinate, from the glyph's x in its page
    };
    const Expected expected[] = {{0, 0}, {1, 0}, {1, 10.0f / 64}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(q.quads[i].texture, pages[expected[i].page]) << "glyph " << i;
        EXPECT_FLOAT_EQ(q.quads[i].v[0].u, expected[i].u0) << "glyph " << i;
    }
    // Layout is the same as with one page: advances and offsets do not depend on the page.
    EXPECT_FLOAT_EQ(q.quads[1].v[0].pos.x, 12);
    EXPECT_FLOAT_EQ(q.quads[2].v[0].pos.x, 23);
}

TEST_F(BitmapLabelTest, AFontMissingOnePageIsRejected) {
    widget_test::writeText(root_, "font/two.fnt", kTwoPageFont);
    widget_test::writePng(root_, "font/two_0.png", 64, 64, {255, 255, 255, 255});
    widget_test::writePng(root_, "font/two_1.png", 32, 64, {255, 255, 255, 255});  // narrower than scaleW
    widget_test::LogCapture log;
    auto font = BitmapFont::fromFile("font/two.fnt");
    ASSERT_NE(font, nullptr);  // its pages are still on their way
    auto label = BitmapLabel::createWithFont("AV", font);
    widget_test::finishImageLoads();
    EXPECT_EQ(log.count("page two_1.png missing or smaller"), 1u);
    EXPECT_EQ(font->page(0), nullptr);  // the good page is dropped with the font
    EXPECT_TRUE(widget_test::draw(*label).quads.empty());
    EXPECT_EQ(BitmapFont::fromFile("font/two.fnt"), nullptr);
    // Once the narrow page is in the cache, the font is refused at once.
    BitmapFont::purgeCache();
    EXPECT_EQ(BitmapFont::fromFile("font/two.fnt"), nullptr);
    EXPECT_EQ(log.count("page two_1.png missing or smaller"), 2u);
}

TEST_F(BitmapLabelTest, BrokenFontFilesAreRejectedWithOneLogLine) {
    widget_test::writeText(root_, "font/bad.fnt", replaced("lineHeight=20", "lineHeight=-1"));
    widget_test::writeText(root_, "font/nopage.fnt", replaced("\"test.png\"", "\"absent.png\""));
    widget_test::LogCapture log;
    EXPECT_EQ(BitmapFont::fromFile("font/bad.fnt"), nullptr);
    EXPECT_EQ(BitmapFont::fromFile("font/bad.fnt"), nullptr);
    EXPECT_EQ(BitmapFont::fromFile("font/nopage.fnt"), nullptr);
    EXPECT_EQ(BitmapFont::fromFile("font/missing.fnt"), nullptr);
    EXPECT_EQ(log.count("font/bad.fnt rejected"), 1u);
    EXPECT_EQ(log.count("font/nopage.fnt rejected"), 1u);
    EXPECT_EQ(log.count("font/missing.fnt"), 1u);

    auto label = BitmapLabel::create("AV", "font/bad.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_TRUE(widget_test::draw(*label).quads.empty());
}

TEST_F(BitmapLabelTest, LaysOutGlyphsWithOffsetsAdvancesAndKerning) {
    auto label = BitmapLabel::create("AV斩", "font/test.fnt");
    ASSERT_NE(label, nullptr);
    widget_test::finishImageLoads();
    // 12 − 3 (kerning) + 11 + 18 = 38 wide, one line of 20.
    EXPECT_EQ(label->getContentSize(), Size(38, 20));
    label->setAnchorPoint({0, 0});
    RenderQueue q = widget_test::draw(*label);
    ASSERT_EQ(q.quads.size(), 3u);
    // A: x offset 1, 2 below the line's top (20), 12 high.
    EXPECT_FLOAT_EQ(q.quads[0].v[0].pos.x, 1);
    EXPECT_FLOAT_EQ(q.quads[0].v[0].pos.y, 6);
    EXPECT_FLOAT_EQ(q.quads[0].v[3].pos.y, 18);
    EXPECT_FLOAT_EQ(q.quads[1].v[0].pos.x, 9);   // V pulled 3 to the left
    EXPECT_FLOAT_EQ(q.quads[2].v[0].pos.x, 20);  // 斩
    EXPECT_FLOAT_EQ(q.quads[2].v[3].u, 36.0f / 64);
}

TEST_F(BitmapLabelTest, LinesAreAlignedAndStackedDownwards) {
    auto label = BitmapLabel::create("A\nAV", "font/test.fnt", 0, TextHAlignment::Center);
    widget_test::finishImageLoads();
    EXPECT_EQ(label->getContentSize(), Size(20, 40));
    label->setAnchorPoint({0, 0});
    RenderQueue q = widget_test::draw(*label);
    ASSERT_EQ(q.quads.size(), 3u);
    EXPECT_FLOAT_EQ(q.quads[0].v[0].pos.x, 4 + 1);  // (20 − 12) / 2 to the right
    EXPECT_FLOAT_EQ(q.quads[0].v[3].pos.y, 38);     // first line at the top
    EXPECT_FLOAT_EQ(q.quads[1].v[0].pos.x, 1);
    EXPECT_FLOAT_EQ(q.quads[1].v[3].pos.y, 18);

    label->setAlignment(TextHAlignment::Right);
    EXPECT_FLOAT_EQ(widget_test::draw(*label).quads[0].v[0].pos.x, 8 + 1);

    label->setString("A A V");
    label->setWidth(30);  // wraps to "A A" and "V"
    EXPECT_EQ(label->getContentSize(), Size(30, 40));
}

TEST_F(BitmapLabelTest, MissingGlyphsAreSkippedAndReportedOnce) {
    widget_test::LogCapture log;
    auto label = BitmapLabel::create("AxA", "font/test.fnt");
    EXPECT_EQ(label->glyphQuadCount(), 2u);
    EXPECT_EQ(label->getContentSize().width, 24);
    label->setString("xx");
    EXPECT_EQ(label->glyphQuadCount(), 0u);
    EXPECT_EQ(log.count("U+0078"), 1u);
}

}  // namespace
