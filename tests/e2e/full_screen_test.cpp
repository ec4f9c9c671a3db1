// Full screen on a display without a window manager: the real tessarind started with --fullscreen on a
// 1920x1080 private X display fills the whole screen with the fight's picture (its top and right edges are
// the map and the HUD, not the clear colour), F11 brings back a 1136x640 window that shows the whole picture,
// and F11 again fills the screen once more. Every picture is kept under e2e/ in the build folder.
#include <gtest/gtest.h>

#include <string>

#include "x_session.h"

namespace {

using e2e::Picture;
using e2e::Rgb;

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr float kDesignWidth = 1136, kDesignHeight = 640;

bool dark(const Rgb& c) {
    return c.r + c.g + c.b < 90;
}

// The picture of the fight stretched over the whole window: the red of the HUD's settings toggle (left of
// its chevrons) sits in the window's top right corner, and neither the top edge (sky and HUD) nor the upper
// part of the right edge (sky and country) is the black clear colour, as they would be were the picture cut
// off or drawn smaller.
bool fillsTheWindow(const Picture& p) {
    if (p.width <= 0) return false;
    const int tx = static_cast<int>((kDesignWidth - 66) * static_cast<float>(p.width) / kDesignWidth),
              ty = static_cast<int>(static_cast<float>(40 * p.height) / kDesignHeight);
    const Rgb toggle = p.mean(tx - 5, ty - 5, 10, 10);
    const Rgb top = p.mean(0, 0, p.width, 4);
    const Rgb right = p.mean(p.width - 4, 0, 4, p.height / 2);
    return toggle.r > 110 && toggle.r > toggle.g + 50 && !dark(top) && !dark(right);
}

}  // namespace

class FullScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::XSession::available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        shots = e2e::fs::path(TESSARIND_BINARY_DIR) / "e2e";
        e2e::fs::create_directories(shots);
    }
    e2e::fs::path shots;
};

TEST_F(FullScreenTest, FillsTheScreenWithoutAWindowManagerAndF11GivesTheWholePictureInAWindow) {
    e2e::XSession x;
    ASSERT_TRUE(x.startDisplay(kScreenWidth, kScreenHeight)) << "Xvfb did not start";
    ASSERT_TRUE(x.startGame(std::string(TESSARIND_BINARY_DIR) + "/tessarind",
                            {"--assets", TESSARIND_ASSETS_DIR, "--data-dir", (x.dir() / "data").string(),
                             "--fullscreen", "--fight", "40001", "--seconds", "120"}))
        << x.gameOutput();

    struct Step {
        const char* name;
        bool pressF11;
        int width, height;  // of the window afterwards
    } steps[] = {{"started-fullscreen", false, kScreenWidth, kScreenHeight},
                 {"f11-windowed", true, 1136, 640},
                 {"f11-fullscreen-again", true, kScreenWidth, kScreenHeight}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.pressF11) x.key("F11");
        auto done = [&](const Picture& p) {
            return p.width == s.width && p.height == s.height && fillsTheWindow(p);
        };
        const Picture shot = x.grabUntil(done, 15);
        shot.save(shots / ("fullscreen-" + std::string(s.name) + ".png"));
        EXPECT_EQ(shot.width, s.width);
        EXPECT_EQ(shot.height, s.height);
        EXPECT_TRUE(fillsTheWindow(shot)) << "the picture does not fill the window; see the saved picture";
        if (!done(shot)) return;
    }
    EXPECT_TRUE(x.gameRunning()) << x.gameOutput();
}
