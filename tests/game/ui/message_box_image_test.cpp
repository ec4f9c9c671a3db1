// The message box as the player sees it, drawn by the offscreen backend and compared with a committed picture
// within a tolerance: parchment centred in the window, the title plate astride its top edge with the word
// centred over the box, the wrapped black text, and the two red buttons.
//
// To regenerate the picture after a deliberate change in drawing, run
//   TESSARIND_UPDATE_GOLDEN=1 build/tests/test_game_ui --gtest_filter='MessageBoxImage*'
// and look at tests/game/ui/golden/message_box.png before committing it.
#include <gtest/gtest.h>

#include <string>

#include "engine/backends/sdl/offscreen_renderer.h"
#include "game/ui/message_box_facade.h"
#include "tests/game/golden_picture_support.h"
#include "tests/game/screens/screens_test_support.h"

namespace {
std::string goldenPath() {
    return std::string(TESSARIND_SOURCE_DIR) + "/tests/game/ui/golden/message_box.png";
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

    testsupport::expectMatchesGolden(renderer, goldenPath(), temp.file("message_box.png"));
}
