// TrueType labels: the default face for family names and missing files, texture registration, wrapping of
// Chinese text in a fixed width, alignment inside the box, rendering again only when the text changes, and
// the faces coming from the installed font rasteriser (none installed: no text), and the outline and shadow
// drawn behind the text in colours of their own.
#include "engine/widgets/label.h"

#include <gtest/gtest.h>

#include "engine/backends/sdl/sdl_font_rasterizer.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/font_cache.h"
#include "engine/widgets/font_rasterizer.h"
#include "widget_test_support.h"

namespace {
using namespace engine;

// The box (x0, y0, x1, y1, y down) of the pixels the text covers.
struct Ink {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Ink ink(const Texture& t) {
    Ink b;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            if (t.pixels()[rgbaOffset(x, y, t.width()) + 3] > 64) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x),
                b.y1 = std::max(b.y1, y);
            }
        }
    }
    return b;
}

class LabelTest : public testing::Test {
  protected:
    void SetUp() override { root_ = widget_test::freshResourceRoot(); }
    std::string root_;
};

TEST_F(LabelTest, FamilyNamesAndMissingFilesGetTheDefaultFace) {
    FontCache* fonts = FontCache::getInstance();
    EXPECT_EQ(fonts->resolve("Arial"), FontCache::kSystemFallback);
    widget_test::LogCapture log;
    EXPECT_EQ(fonts->resolve("font/none.ttf"), FontCache::kSystemFallback);
    EXPECT_EQ(log.count("font/none.ttf not found"), 1u);

    // A bundled face in the assets wins over the system one.
    widget_test::writeText(root_, "font/default.ttc", "");
    EXPECT_EQ(fonts->resolve("Arial"), root_ + "font/default.ttc");
}

TEST_F(LabelTest, RendersChineseTextIntoARegisteredTexture) {
    std::string key;
    {
        auto label = Label::create("攻击后显示数据", "Arial", 24);
        ASSERT_NE(label->getTexture(), nullptr);
        Size s = label->getContentSize();
        EXPECT_GT(s.width, 24 * 6);  // seven full-width characters
        EXPECT_GT(s.height, 20);
        key = label->getTexture()->name();
        EXPECT_EQ(TextureCache::getInstance()->textureForKey(key), label->getTexture());
        Ink b = ink(*label->getTexture());
        EXPECT_GE(b.x1 - b.x0, 24 * 6);
        EXPECT_EQ(widget_test::draw(*label).quads.size(), 1u);
    }
    EXPECT_EQ(TextureCache::getInstance()->textureForKey(key), nullptr);
}

TEST_F(LabelTest, FixedWidthWrapsAndTheHeightGrows) {
    auto one = Label::create("聚宝盆", "Arial", 24, {300, 0});
    auto many = Label::create("聚宝盆存满时，击杀本场景所有将领就能得到奖励，升级能开启高倍场景和连招",
                              "Arial", 24, {300, 0});
    EXPECT_EQ(one->getContentSize().width, 300);
    EXPECT_EQ(many->getContentSize().width, 300);
    float line = one->getContentSize().height;
    EXPECT_FLOAT_EQ(many->getContentSize().height, 3 * line);
    Ink b = ink(*many->getTexture());
    EXPECT_LE(b.x1, 299);
    EXPECT_GT(b.y1, 2 * static_cast<int>(line));  // ink on the third line
}

TEST_F(LabelTest, TextIsAlignedInsideTheBox) {
    auto label = Label::create("Lv5", "Arial", 20, {200, 100}, TextHAlignment::Left, TextVAlignment::Top);
    EXPECT_EQ(label->getContentSize(), Size(200, 100));
    Ink topLeft = ink(*label->getTexture());
    EXPECT_LT(topLeft.x0, 10);
    EXPECT_LT(topLeft.y1, 40);

    label->setHorizontalAlignment(TextHAlignment::Right);
    label->setVerticalAlignment(TextVAlignment::Bottom);
    Ink bottomRight = ink(*label->getTexture());
    EXPECT_GT(bottomRight.x1, 190);
    EXPECT_GT(bottomRight.y0, 60);

    label->setHorizontalAlignment(TextHAlignment::Center);
    label->setVerticalAlignment(TextVAlignment::Center);
    Ink centred = ink(*label->getTexture());
    EXPECT_NEAR((centred.x0 + centred.x1) / 2.0, 100, 4);
    EXPECT_NEAR((centred.y0 + centred.y1) / 2.0, 50, 8);
}

TEST_F(LabelTest, RendersAgainOnlyWhenTheTextOrFontChanges) {
    auto label = Label::create("00:10", "Arial", 20);
    int renders = label->renderCount();
    label->setColor(colors::red);
    label->setOpacity(100);
    label->setString("00:10");
    EXPECT_EQ(label->renderCount(), renders);
    RenderQueue q = widget_test::draw(*label);
    EXPECT_EQ(q.quads[0].v[0].color, (Color4B{255, 0, 0, 100}));

    TexturePtr tex = label->getTexture();
    label->setString("00:09");
    EXPECT_EQ(label->renderCount(), renders + 1);
    EXPECT_EQ(label->getTexture(), tex);  // the same texture, new pixels
    label->setFontSize(30);
    EXPECT_EQ(label->renderCount(), renders + 2);
}

TEST_F(LabelTest, EmptyTextDrawsNothingAndKeepsTheBox) {
    auto label = Label::create("", "Arial", 22, {140, 50});
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(140, 50));
    EXPECT_TRUE(widget_test::draw(*label).quads.empty());
    label->setString("退出引导");
    EXPECT_NE(label->getTexture(), nullptr);
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
}

// A rasteriser of blocks: every byte is 10 pixels wide, a line 12 high, drawn fully opaque.
class BlockRasterizer : public FontRasterizer {
  public:
    class Face : public FontFace {
      public:
        int lineSkip() const override { return 12; }
        int measure(const std::string& utf8) const override { return 10 * static_cast<int>(utf8.size()); }
        void draw(const std::string& utf8, const std::function<void(const Pixels&)>& use) const override {
            const int w = measure(utf8);
            std::vector<uint8_t> rgba(static_cast<size_t>(w) * 12 * 4, 255);
            use({rgba.data(), w, 12, w * 4});
        }
    };
    bool start(std::string&) override { return true; }
    std::unique_ptr<FontFace> open(const std::string& path, int size, std::string&) override {
        opened.emplace_back(path, size);
        return std::make_unique<Face>();
    }
    std::vector<std::pair<std::string, int>> opened;
};

TEST_F(LabelTest, FacesComeFromTheInstalledRasterizer) {
    auto blocks = std::make_shared<BlockRasterizer>();
    FontRasterizer::install(blocks);
    auto label = Label::create("abc", "Arial", 20);
    widget_test::LogCapture log;
    FontRasterizer::install(nullptr);
    auto bare = Label::create("abc", "Arial", 21);
    FontRasterizer::install(std::make_shared<SdlFontRasterizer>());

    EXPECT_EQ(blocks->opened, (std::vector<std::pair<std::string, int>>{{FontCache::kSystemFallback, 20}}));
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(30, 12));
    Ink b = ink(*label->getTexture());
    EXPECT_EQ(b.x0, 0);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.x1, 29);
    EXPECT_EQ(b.y1, 11);
    EXPECT_EQ(bare->getTexture(), nullptr);
    EXPECT_EQ(log.count("no font rasteriser installed"), 1u);
}

TEST_F(LabelTest, AnOutlineAndAShadowAreDrawnBehindTheTextInTheirOwnColours) {
    FontRasterizer::install(std::make_shared<BlockRasterizer>());
    auto label = Label::create("ab", "Arial", 20);  // a 20 x 12 block
    EXPECT_EQ(label->textBounds(), Rect(0, 0, 20, 12));
    label->setOutline({10, 20, 30}, 2);
    label->setShadow({0, 0, 0}, {3, -3}, 128);
    FontRasterizer::install(std::make_shared<SdlFontRasterizer>());

    // The box stays the text's; the drawn pixels reach 2 out and the shadow 3 further right and down.
    EXPECT_EQ(label->getContentSize(), Size(20, 12));
    EXPECT_EQ(label->textBounds(), Rect(-2, -5, 27, 19));
    label->setColor({255, 0, 0});
    const auto drawn = widget_test::draw(*label);
    ASSERT_EQ(drawn.quads.size(), 2u);
    // The backing goes first and is not tinted by the label's colour; the glyphs are.
    EXPECT_EQ(drawn.quads[0].v[0].color, (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(drawn.quads[1].v[0].color, (Color4B{255, 0, 0, 255}));
    const Texture& backing = *drawn.quads[0].texture;
    const int pad = 2 + 3;
    auto at = [&backing](int x, int y) {
        const uint8_t* p = &backing.pixels()[rgbaOffset(x, y, backing.width())];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(backing.width(), 20 + 2 * pad);
    EXPECT_EQ(at(pad - 1, pad + 6), (Color4B{10, 20, 30, 255}));  // the rim left of the block
    EXPECT_EQ(at(pad - 3, pad + 6).a, 0);                         // beyond the rim
    const Color4B shadow = at(pad + 22, pad + 14);                // beyond the rim, in the shadow
    EXPECT_EQ(shadow.r, 0);
    EXPECT_NEAR(shadow.a, 128, 1);

    // A colour change renders nothing again.
    const int renders = label->renderCount();
    label->setColor({0, 255, 0});
    EXPECT_EQ(label->renderCount(), renders);
}

}  // namespace
