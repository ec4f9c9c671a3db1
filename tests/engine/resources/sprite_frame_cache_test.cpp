// Sprite sheets: frame geometry from the file, one load per file, removal by file, and rejected sheets.
#include "engine/resources/sprite_frame_cache.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/resources/texture_cache.h"
#include "resource_test_support.h"

namespace {
using engine::SpriteFrameCache;

std::string frameDict(const std::string& name, const std::string& frame, const std::string& extra = {}) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame + "</string>" + extra + "</dict>";
}

std::string sheet(
    const std::string& frames,
    const std::string& metadata =
        "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>"
        "<key>size</key><string>{64,32}</string>") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

class SpriteFrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = resource_test::freshResourceRoot();
        resource_test::writePng(root, "ui/sheet.png", 64, 32, {10, 20, 30, 255});
        engine::Log::setSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override { engine::Log::setSink(nullptr); }

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::string root;
    std::vector<std::string> log;
};

TEST_F(SpriteFrameCacheTest, ReadsFrameGeometryAndTheSheetBesideTheFile) {
    resource_test::writeText(
        root, "ui/sheet.plist",
        sheet(frameDict("b_0001.png", "{{2,3},{20,10}}",
                        "<key>offset</key><string>{1.5,-2}</string><key>rotated</key><true/>"
                        "<key>sourceColorRect</key><string>{{4,0},{20,10}}</string>"
                        "<key>sourceSize</key><string>{24, 14}</string>") +
              frameDict("a_0000.png", "{{30,0},{8,8}}")));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("ui/sheet.plist"));
    auto b = cache->spriteFrameByName("b_0001.png");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->rect, engine::Rect(2, 3, 20, 10));
    EXPECT_EQ(b->offset, engine::Vec2(1.5f, -2));
    EXPECT_TRUE(b->rotated);
    EXPECT_EQ(b->originalSize, engine::Size(24, 14));
    EXPECT_EQ(b->name, "b_0001.png");
    ASSERT_TRUE(b->texture);
    EXPECT_EQ(b->texture->width(), 64);
    EXPECT_EQ(b->texture, engine::TextureCache::getInstance()->textureForKey("ui/sheet.png"));
    auto a = cache->spriteFrameByName("a_0000.png");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->rotated);
    EXPECT_EQ(a->offset, engine::Vec2());
    EXPECT_EQ(a->originalSize, engine::Size(8, 8));  // no sourceSize: the frame's own size
    EXPECT_EQ(cache->frameNamesOfFile("ui/sheet.plist"),
              (std::vector<std::string>{"b_0001.png", "a_0000.png"}));
    EXPECT_TRUE(log.empty());
}

TEST_F(SpriteFrameCacheTest, LoadsAFileOnceAndRemovesOnlyItsOwnFrames) {
    resource_test::writeText(
        root, "ui/one.plist",
        sheet(frameDict("shared.png", "{{0,0},{4,4}}") + frameDict("one.png", "{{4,0},{4,4}}")));
    resource_test::writeText(root, "ui/two.plist", sheet(frameDict("shared.png", "{{8,0},{4,4}}")));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("ui/one.plist"));
    auto first = cache->spriteFrameByName("one.png");
    // A second load of the same path keeps the frames it made the first time, even if the file changed.
    resource_test::writeText(root, "ui/one.plist", sheet(frameDict("one.png", "{{0,0},{1,1}}")));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("ui/one.plist"));
    EXPECT_EQ(cache->spriteFrameByName("one.png"), first);

    ASSERT_TRUE(cache->addSpriteFramesWithFile("ui/two.plist"));
    cache->removeSpriteFramesFromFile("ui/one.plist");
    EXPECT_FALSE(cache->isLoaded("ui/one.plist"));
    EXPECT_EQ(cache->spriteFrameByName("one.png"), nullptr);
    auto shared = cache->spriteFrameByName("shared.png");  // the later file's frame stays
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->rect.origin.x, 8);
    // Once removed, the file loads again (now its new contents).
    ASSERT_TRUE(cache->addSpriteFramesWithFile("ui/one.plist"));
    EXPECT_EQ(cache->spriteFrameByName("one.png")->rect.size, engine::Size(1, 1));
}

TEST_F(SpriteFrameCacheTest, RejectsMalformedSheetsWithOneLogLineAndNoFrames) {
    const std::string good = frameDict("ok.png", "{{0,0},{4,4}}");
    const std::string tex = "<key>textureFileName</key><string>sheet.png</string>";
    const std::string cases[] = {
        "<plist><dict><key>frames</key></dict></plist>",        // not a property list
        sheet(good + frameDict("bad.png", "{{0,0},{4}}")),      // short rect
        sheet(good + frameDict("bad.png", "{{0,0},{4,4}")),     // unbalanced braces
        sheet(good + frameDict("bad.png", "{{0,0},{4,4}} x")),  // trailing text
        sheet(good + frameDict("bad.png", "{{0,0},{-4,4}}")),   // negative size
        sheet(good + frameDict("bad.png", "{{0,0},{4,4}}", "<key>offset</key><string>{a,b}</string>")),
        sheet(good + frameDict("bad.png", "{{0,0},{4,4}}", "<key>rotated</key><string>no</string>")),
        sheet(good + frameDict("bad.png", "{{0,0},{4,4}}", "<key>sourceSize</key><string>{4}</string>")),
        sheet(good + "<key>bad.png</key><string>x</string>"),        // frame not a dict
        sheet(good + "<key>bad.png</key><dict/>"),                   // frame without rect
        sheet(good, "<key>format</key><integer>3</integer>" + tex),  // other format
        sheet(good, "<key>format</key><string>2</string>" + tex),    // format as text
        sheet(good, "<key>format</key><integer>2</integer>"),        // no texture name
        "<plist><dict><key>frames</key><dict/></dict></plist>",      // no metadata
        "<plist><dict><key>frames</key><array/><key>metadata</key><dict><key>format</key><integer>2</"
        "integer>" +
            tex + "</dict></dict></plist>",  // frames not a dict
    };
    int n = 0;
    for (const auto& text : cases) {
        const std::string path = "ui/bad_" + std::to_string(n++) + ".plist";
        resource_test::writeText(root, path, text);
        log.clear();
        EXPECT_FALSE(cache->addSpriteFramesWithFile(path)) << text;
        EXPECT_EQ(log.size(), 1u) << text;
        EXPECT_FALSE(cache->isLoaded(path));
        // Asked for again (as a damaged strike sheet is at every strike): refused without reading or a line.
        EXPECT_FALSE(cache->addSpriteFramesWithFile(path)) << text;
        EXPECT_EQ(log.size(), 1u) << text;
    }
    // Once removed, a file that failed is read again.
    resource_test::writeText(root, "ui/bad_0.plist", sheet(good));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("ui/bad_0.plist"));
    cache->removeSpriteFramesFromFile("ui/bad_0.plist");
    EXPECT_TRUE(cache->addSpriteFramesWithFile("ui/bad_0.plist"));
    cache->removeSpriteFramesFromFile("ui/bad_0.plist");
    log.clear();
    EXPECT_EQ(cache->spriteFrameByName("ok.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("ok.png"), nullptr);
    EXPECT_EQ(log.size(), 1u);  // one line per missing name
    EXPECT_FALSE(cache->addSpriteFramesWithFile("ui/none.plist"));
}

TEST_F(SpriteFrameCacheTest, SheetWithoutItsImageUsesThePlaceholder) {
    resource_test::writeText(
        root, "ui/lost.plist",
        sheet(frameDict("lost.png", "{{0,0},{4,4}}"),
              "<key>format</key><integer>2</integer><key>textureFileName</key><string>lost.png</string>"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("ui/lost.plist"));
    auto f = cache->spriteFrameByName("lost.png");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->texture->isPlaceholder());
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
