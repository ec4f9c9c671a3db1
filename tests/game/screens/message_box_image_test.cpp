// The message box as the player sees it, drawn by the offscreen backend and compared with a committed picture
// within a tolerance: parchment centred in the window, the title plate astride its top edge with the word
// centred over the box, the wrapped black text, and the two red buttons.
//
// To regenerate the picture after a deliberate change in drawing, run
//   TESSARIND_UPDATE_GOLDEN=1 build/tests/test_game_screens --gtest_filter='MessageBoxImage*'
// and look at tests/game/screens/golden/message_box.png before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/offscreen_renderer.h"
#include "engine/resources/image_decoder.h"
#include "game/screens/message_box_facade.h"
#include "screens_test_support.h"

namespace {
std::string goldenPath() {
    return std::string(TESSARIND_SOURCE_DIR) + "/tests/game/screens/golden/message_box.png";
}
}  // namespace

class MessageBoxImageTest : public ScreenTest {
  protected:
    void TearDown() override {
        director()->setRenderer(nullptr);
        ScreenTest::TearDown();
    }
};

TEST_F(MessageBoxImageTest, TheQuestionMatchesTheCommittedPicture) {
    engine::OffscreenRenderer renderer(1136, 640);
    ASSERT_TRUE(renderer.ok());
    director()->setRenderer(&renderer);
    MessageBoxFacade::getInstance()->showMessageBox("您第一次进入游戏，是否进入新手教程？", BoxSelector(),
                                                    "进入", "取消", BoxSelector());
    director()->step(kFrame);

    if (std::getenv("TESSARIND_UPDATE_GOLDEN")) {
        ASSERT_TRUE(renderer.savePng(goldenPath()));
        GTEST_SKIP() << "wrote " << goldenPath();
    }
    auto bytes = engine::FileSystem::getInstance()->readBytes(goldenPath());
    ASSERT_TRUE(bytes.has_value()) << goldenPath();
    auto golden = engine::ImageDecoder::decode(*bytes, engine::PixelFormat::RGBA8888);
    ASSERT_TRUE(golden.has_value());
    ASSERT_EQ(golden->width, renderer.width());
    ASSERT_EQ(golden->height, renderer.height());

    // The mean difference per channel stays small and at most 1 % of the pixels differ by more than 48.
    double sum = 0;
    long far = 0;
    for (int y = 0; y < golden->height; ++y) {
        for (int x = 0; x < golden->width; ++x) {
            engine::Color4B got = renderer.pixel(x, y);
            const uint8_t* want = &golden->rgba[(static_cast<size_t>(y) * golden->width + x) * 4];
            const int d[4] = {std::abs(got.r - want[0]), std::abs(got.g - want[1]), std::abs(got.b - want[2]),
                              std::abs(got.a - want[3])};
            sum += d[0] + d[1] + d[2] + d[3];
            far += std::max({d[0], d[1], d[2], d[3]}) > 48;
        }
    }
    const double pixels = static_cast<double>(golden->width) * golden->height;
    std::string out = temp.file("message_box.png");
    renderer.savePng(out);
    EXPECT_LT(sum / (pixels * 4), 3.0) << "this run: " << out;
    EXPECT_LT(far / pixels, 0.01) << "this run: " << out;
}
