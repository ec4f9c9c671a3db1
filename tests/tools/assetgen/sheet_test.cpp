// Sprite sheets: shelf packing without overlaps, trimming that keeps each frame's place through its offset,
// and sheets the engine's sprite-frame cache reads back with the same geometry.
#include "sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "assetgen_test_support.h"
#include "engine/resources/file_system.h"
#include "engine/resources/sprite_frame_cache.h"

namespace {

using namespace assetgen;

Surface blockAt(int w, int h, int bx, int by, int bw, int bh) {
    Surface s = makeSurface(w, h);
    Context c = makeContext(s);
    cairo_rectangle(c.get(), bx, by, bw, bh);
    cairo_set_source_rgb(c.get(), 1, 0, 0);
    cairo_fill(c.get());
    return s;
}

TEST(SheetPacking, FramesNeitherOverlapNorLeaveTheSheet) {
    SheetBuilder b(false);
    Rng rng(5);
    for (int i = 0; i < 60; ++i) {
        int w = 5 + rng.below(120), h = 5 + rng.below(90);
        b.add(fmt("f_%04d.png", i), blockAt(w, h, 0, 0, w, h));
    }
    int W = 0, H = 0;
    std::vector<PackedFrame> frames = b.pack(&W, &H);
    ASSERT_EQ(frames.size(), 60u);
    for (size_t i = 0; i < frames.size(); ++i) {
        const PackedFrame& a = frames[i];
        EXPECT_EQ(a.name, fmt("f_%04d.png", static_cast<int>(i)))
            << "frames keep the order they were added in";
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.w, W);
        EXPECT_LE(a.y + a.h, H);
        for (size_t j = i + 1; j < frames.size(); ++j) {
            const PackedFrame& c = frames[j];
            bool apart = a.x + a.w <= c.x || c.x + c.w <= a.x || a.y + a.h <= c.y || c.y + c.h <= a.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << c.name;
        }
    }
    // Compact: the sheet is not much larger than the frames themselves.
    double used = 0;
    for (const PackedFrame& f : frames) used += double(f.w) * f.h;
    EXPECT_LT(double(W) * H, used * 2.0);
}

TEST(SheetPacking, EveryFrameIsRingedByCopiesOfItsEdgePixels) {
    // Frames of different colours packed side by side: smooth filtering at a frame's edge must read the
    // frame's own colour, never a neighbour's or the empty gap.
    SheetBuilder b(false);
    Rng rng(9);
    const int count = 24;
    for (int i = 0; i < count; ++i) {
        int w = 3 + rng.below(40), h = 3 + rng.below(30);
        Surface s = makeSurface(w, h);
        Context c = makeContext(s);
        cairo_set_source_rgb(c.get(), (i % 3) / 2.0, (i % 5) / 4.0, (i % 7) / 6.0);
        cairo_paint(c.get());
        // A differently coloured corner, so the ring is checked against the nearest pixel, not one colour.
        cairo_rectangle(c.get(), 0, 0, 1, 1);
        cairo_set_source_rgb(c.get(), 1, 1, 1);
        cairo_fill(c.get());
        b.add(fmt("f_%02d.png", i), std::move(s));
    }
    int W = 0, H = 0;
    std::vector<PackedFrame> frames = b.pack(&W, &H);
    Surface sheet = b.compose(frames, W, H);
    cairo_surface_flush(sheet.get());
    const int stride = cairo_image_surface_get_stride(sheet.get());
    const unsigned char* data = cairo_image_surface_get_data(sheet.get());
    auto px = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x]; };
    const int ring = 2;
    for (const PackedFrame& f : frames) {
        SCOPED_TRACE(f.name);
        for (int y = std::max(0, f.y - ring); y < std::min(H, f.y + f.h + ring); ++y) {
            for (int x = std::max(0, f.x - ring); x < std::min(W, f.x + f.w + ring); ++x) {
                const int sx = std::clamp(x, f.x, f.x + f.w - 1), sy = std::clamp(y, f.y, f.y + f.h - 1);
                ASSERT_EQ(px(x, y), px(sx, sy)) << "at " << x << "," << y;
            }
        }
    }
}

TEST(SheetPacking, TrimmedFrameKeepsItsPlaceThroughOffsetAndSourceRect) {
    struct Case {
        int bx, by, bw, bh;
        int w, h, offX, offY;
    };
    // 64 x 64 frames; the block's trimmed size keeps the parity of 64 so offsets are whole numbers.
    const Case cases[] = {
        {40, 8, 10, 6, 10, 6, 13, 21},
        {0, 0, 64, 64, 64, 64, 0, 0},
        {10, 50, 3, 3, 4, 4, -20, -20},
    };
    for (const Case& c : cases) {
        SheetBuilder b(true);
        b.add("x.png", blockAt(64, 64, c.bx, c.by, c.bw, c.bh));
        int W, H;
        std::vector<PackedFrame> f = b.pack(&W, &H);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].w, c.w);
        EXPECT_EQ(f[0].h, c.h);
        EXPECT_EQ(f[0].srcW, 64);
        EXPECT_EQ(f[0].srcH, 64);
        EXPECT_EQ(f[0].offsetX, c.offX) << "block at " << c.bx << "," << c.by;
        EXPECT_EQ(f[0].offsetY, c.offY) << "block at " << c.bx << "," << c.by;
        // The trimmed rectangle still covers the whole block.
        EXPECT_LE(f[0].srcX, c.bx);
        EXPECT_LE(f[0].srcY, c.by);
        EXPECT_GE(f[0].srcX + f[0].w, c.bx + c.bw);
        EXPECT_GE(f[0].srcY + f[0].h, c.by + c.bh);
    }
}

TEST(SheetPacking, EngineReadsTheWrittenSheetWithTheSameGeometry) {
    fs::path root = assetgen_test::freshDir("sheet");
    engine::FileSystem::getInstance()->setResourceRoot(root.string() + "/");
    SheetBuilder b(true);
    b.add("hero_walk_0000.png", blockAt(128, 128, 50, 20, 30, 90));
    b.add("hero_walk_0001.png", blockAt(128, 128, 52, 22, 28, 88));
    ASSERT_TRUE(b.write(root / "model" / "7" / "hero_walk.plist"));
    ASSERT_TRUE(fs::exists(root / "model" / "7" / "hero_walk.png"));

    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("model/7/hero_walk.plist"));
    EXPECT_EQ(cache->frameNamesOfFile("model/7/hero_walk.plist"),
              (std::vector<std::string>{"hero_walk_0000.png", "hero_walk_0001.png"}));
    auto f = cache->spriteFrameByName("hero_walk_0000.png");
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->rect.size.width, 30);
    EXPECT_FLOAT_EQ(f->rect.size.height, 90);
    EXPECT_FLOAT_EQ(f->originalSize.width, 128);
    EXPECT_FLOAT_EQ(f->originalSize.height, 128);
    // centre of the block (65, 65) against the frame centre (64, 64), y up
    EXPECT_FLOAT_EQ(f->offset.x, 1);
    EXPECT_FLOAT_EQ(f->offset.y, -1);
    cache->removeSpriteFramesFromFile("model/7/hero_walk.plist");
}

}  // namespace
