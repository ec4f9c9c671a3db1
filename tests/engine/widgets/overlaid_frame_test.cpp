// A colour laid over a frame ahead of time: the same pixels a translucent layer over the frame would give,
// the frame's own opacity kept, turned frames copied as they lie in the sheet.
#include "engine/widgets/overlaid_frame.h"

#include <gtest/gtest.h>

namespace {
using namespace engine;

TEST(OverlaidFrame, BlendsEachChannelTowardTheOverlayAndKeepsTheFramesShape) {
    // A 4 x 2 sheet: the left half grey (100) and opaque, the right half white and half transparent.
    std::vector<uint8_t> px;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t c = x < 2 ? 100 : 255, a = x < 2 ? 255 : 128;
            px.insert(px.end(), {c, c, c, a});
        }
    }
    auto sheet = std::make_shared<Texture>(4, 2, px, "sheet");
    SpriteFrame right;
    right.texture = sheet;
    right.rect = Rect(2, 0, 2, 2);
    right.originalSize = Size(2, 2);
    SpriteFramePtr laid = overlaidFrame(right, {0, 0, 255, 64});
    ASSERT_NE(laid, nullptr);
    ASSERT_EQ(laid->texture->width(), 2);
    EXPECT_EQ(laid->rect, Rect(0, 0, 2, 2));
    const uint8_t* p = laid->texture->pixels().data();
    // 255 * (1 - 64/255) + 0 and 255 * (1 - 64/255) + 255 * 64/255, rounded; alpha as it was.
    EXPECT_EQ(p[0], 191);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 128);

    // A frame stored turned: its block in the sheet is as tall as the frame is wide.
    SpriteFrame turned = right;
    turned.rect = Rect(0, 0, 2, 1);  // shown 2 wide, 1 high; stored 1 wide, 2 high
    turned.rotated = true;
    SpriteFramePtr laidTurned = overlaidFrame(turned, {255, 255, 255, 255});
    ASSERT_NE(laidTurned, nullptr);
    EXPECT_EQ(laidTurned->texture->width(), 1);
    EXPECT_EQ(laidTurned->texture->height(), 2);
    EXPECT_TRUE(laidTurned->rotated);
    EXPECT_EQ(laidTurned->texture->pixels()[0], 255);

    // Pixels no longer in memory (a backend keeps the only copy): nothing to lay over.
    sheet->releasePixels();
    EXPECT_EQ(overlaidFrame(right, {0, 0, 255, 64}), nullptr);
}

}  // namespace
