// Shared device pages: blocks placed inside a page without overlap, given-back room reused, empty pages
// starting over, which textures a page takes, the page limit, and the repeated edge pixels around an entry.
#include "engine/render/texture_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
using engine::AtlasPage;
using engine::AtlasRect;
using engine::TextureAtlas;

bool overlap(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

engine::TexturePtr texture(int w, int h) {
    return std::make_shared<engine::Texture>(w, h, std::vector<uint8_t>(engine::rgbaBytes(w, h), 255));
}

TEST(AtlasPageTest, BlocksStayInsideThePageAndNeverOverlapThroughChurn) {
    AtlasPage page(256);
    std::vector<AtlasRect> live;
    uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    int placed = 0;
    for (int step = 0; step < 2000; ++step) {
        if (!live.empty() && next(3) == 0) {
            const size_t k = static_cast<size_t>(next(static_cast<int>(live.size())));
            page.release(live[k]);
            live.erase(live.begin() + static_cast<long>(k));
        } else if (auto block = page.allocate(1 + next(60), 1 + next(60))) {
            ++placed;
            ASSERT_GE(block->x, 0);
            ASSERT_GE(block->y, 0);
            ASSERT_LE(block->x + block->w, 256);
            ASSERT_LE(block->y + block->h, 256);
            for (const AtlasRect& other : live) ASSERT_FALSE(overlap(*block, other)) << "step " << step;
            live.push_back(*block);
        }
        ASSERT_EQ(page.blocks(), static_cast<int>(live.size()));
    }
    EXPECT_GT(placed, 500);  // given-back room keeps being used: under 100 of these fit at once
    for (const AtlasRect& r : live) page.release(r);
    EXPECT_TRUE(page.empty());
}

TEST(AtlasPageTest, GivenBackRoomIsReusedAndAFullPageSaysNo) {
    AtlasPage page(64);
    std::vector<AtlasRect> blocks;
    for (int i = 0; i < 16; ++i) {
        auto b = page.allocate(16, 16);
        ASSERT_TRUE(b.has_value());
        blocks.push_back(*b);
    }
    EXPECT_EQ(blocks[5], (AtlasRect{16, 16, 16, 16}));  // rows filled left to right, top to bottom
    EXPECT_FALSE(page.allocate(1, 1).has_value());
    EXPECT_FALSE(page.allocate(65, 1).has_value());

    page.release(blocks[5]);
    page.release(blocks[6]);
    EXPECT_FALSE(page.allocate(33, 16).has_value());
    EXPECT_EQ(page.allocate(32, 10), (AtlasRect{16, 16, 32, 10}));  // the two neighbours merged
    page.release(blocks[15]);
    EXPECT_EQ(page.allocate(16, 16), blocks[15]);
}

TEST(AtlasPageTest, EmptiedPageStartsOverForAnyShape) {
    AtlasPage page(64);
    auto a = page.allocate(10, 50), b = page.allocate(50, 10);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(page.allocate(64, 64).has_value());
    page.release(*a);
    page.release(*b);
    EXPECT_TRUE(page.empty());
    EXPECT_EQ(page.allocate(64, 64), (AtlasRect{0, 0, 64, 64}));
}

TEST(TextureAtlasTest, TakesOnlySmallTexturesThatNeverChanged) {
    TextureAtlas atlas(256, 2);
    auto replaced = texture(8, 8);
    replaced->update(8, 8, texture(8, 8)->pixels());
    struct Case {
        const char* what;
        engine::TexturePtr tex;
        bool taken;
    } cases[] = {
        {"small", texture(8, 8), true},
        {"a quarter of the page", texture(128, 128), true},
        {"more than a quarter", texture(129, 128), false},
        {"wider than a page less its padding", texture(253, 4), false},
        {"as wide as a page can hold", texture(252, 4), true},
        {"pixels replaced", replaced, false},
        {"no pixels", texture(0, 0), false},
        {"too few pixels", std::make_shared<engine::Texture>(4, 4, std::vector<uint8_t>(8, 255)), false},
    };
    for (const auto& c : cases) EXPECT_EQ(atlas.accepts(*c.tex), c.taken) << c.what;
}

TEST(TextureAtlasTest, FillsPagesInOrderUpToTheLimitAndReusesGivenBackSlots) {
    TextureAtlas atlas(64, 2);
    const int side = 32 - 2 * TextureAtlas::kPadding;  // four padded entries fill a page
    std::vector<TextureAtlas::Slot> slots;
    for (int i = 0; i < 8; ++i) {
        auto slot = atlas.place(side, side);
        ASSERT_TRUE(slot.has_value());
        EXPECT_EQ(slot->page, i / 4);
        slots.push_back(*slot);
    }
    EXPECT_EQ(slots[0].rect, (AtlasRect{TextureAtlas::kPadding, TextureAtlas::kPadding, side, side}));
    EXPECT_EQ(slots[1].rect.x, 32 + TextureAtlas::kPadding);
    EXPECT_FALSE(atlas.place(1, 1).has_value());  // memory stays bounded
    EXPECT_EQ(atlas.pagesInUse(), 2);

    EXPECT_FALSE(atlas.release(slots[2]));
    EXPECT_EQ(atlas.place(side, side), slots[2]);
    for (size_t i = 4; i < 7; ++i) EXPECT_FALSE(atlas.release(slots[i]));
    EXPECT_TRUE(atlas.release(slots[7]));  // the page's last entry
    EXPECT_EQ(atlas.pagesInUse(), 1);
    auto big = atlas.place(64 - 2 * TextureAtlas::kPadding, 64 - 2 * TextureAtlas::kPadding);
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(big->page, 1);
}

TEST(TextureAtlasTest, APreferredPageWithRoomIsTakenBeforeTheFirst) {
    TextureAtlas atlas(64, 3);
    const int side = 32 - 2 * TextureAtlas::kPadding;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(atlas.place(side, side).has_value());  // page 0 full, 1 begun
    auto slot = atlas.place(side, side);
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(atlas.place(side, side, 1)->page, 1);
    EXPECT_EQ(atlas.place(side, side, 0)->page, 1)
        << "a full preferred page falls back to the first with room";
    EXPECT_EQ(atlas.place(side, side, 7)->page, 2) << "a page that does not exist is no preference";
}

TEST(TextureAtlasTest, PaddingRepeatsTheEdgePixels) {
    // 2 × 1: a red pixel and a blue one.
    engine::Texture tex(2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
    const std::vector<uint8_t> out = TextureAtlas::padded(tex);
    const int p = TextureAtlas::kPadding, w = 2 + 2 * p, h = 1 + 2 * p;
    ASSERT_EQ(out.size(), static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* px = &out[static_cast<size_t>(y * w + x) * 4];
            const bool left = x < p + 1;
            EXPECT_EQ(px[0], left ? 255 : 0) << x << "," << y;
            EXPECT_EQ(px[2], left ? 0 : 255) << x << "," << y;
            EXPECT_EQ(px[3], left ? 255 : 128) << x << "," << y;
        }
    }
}

}  // namespace
