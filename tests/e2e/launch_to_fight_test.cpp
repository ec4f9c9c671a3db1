// From launch to a fight and back, with the real tessarind on a private X display and a fresh data directory:
// warrior selection comes up with the free warrior selected, its enter button leads to battlefield selection
// (where the first visit asks about the tutorial), the start button runs the loading screen into the fight
// on the first battlefield, the fight's return button comes back to battlefield selection, and Esc asks the
// exit question whose confirmation ends the program. The screens are recognised loosely, by the colours of
// a few regions and by how much of the window changed; every picture is kept under e2e/ in the build folder.
#include <gtest/gtest.h>

#include "x_session.h"

namespace {

using e2e::Picture;
using e2e::Rgb;

constexpr int kWidth = 1136, kHeight = 640;

// The red of battlefield selection's top band.
bool bandIsRed(const Picture& p) {
    const Rgb band = p.mean(180, 50, 80, 20);
    return band.r > 50 && band.r > 3 * band.g;
}

// The fight's map: bright open country left of the warrior, where the loading screen is black and battlefield
// selection has its dark panel.
bool showsTheMap(const Picture& p) {
    const Rgb field = p.mean(20, 150, 280, 100);
    return field.r + field.g + field.b > 250;
}

// The settings bar folded out of its toggle: its parchment strip down the right edge, over the map.
bool barIsOpen(const Picture& p) {
    const Rgb strip = p.mean(1110, 160, 20, 40);
    return strip.r > 200 && strip.g > 185;
}

}  // namespace

class LaunchToFightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::XSession::available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(x.startDisplay(kWidth, kHeight)) << "Xvfb did not start";
        shots = e2e::fs::path(TESSARIND_BINARY_DIR) / "e2e";
        e2e::fs::create_directories(shots);
    }
    // Keeps a picture of the run under the build folder.
    void keep(const Picture& p, const std::string& name) { p.save(shots / (name + ".png")); }

    e2e::XSession x;
    e2e::fs::path shots;
};

TEST_F(LaunchToFightTest, WarriorSelectionToAFightAndBackThenEscQuits) {
    ASSERT_TRUE(x.startGame(std::string(TESSARIND_BINARY_DIR) + "/tessarind",
                            {"--assets", TESSARIND_ASSETS_DIR, "--data-dir", (x.dir() / "data").string(),
                             "--window", "1136x640", "--seconds", "120"}))
        << x.gameOutput();

    // Warrior selection: the first (free) warrior in its own red, the second a black silhouette.
    Picture warriors = x.grabUntil(
        [](const Picture& p) {
            const Rgb first = p.mean(205, 360, 40, 60), second = p.mean(449, 380, 10, 40);
            return first.r > first.g + 40 && second.r < 30 && second.g < 30 && second.b < 30;
        },
        10);
    keep(warriors, "1-warrior-selection");
    ASSERT_EQ(warriors.width, kWidth);
    ASSERT_EQ(warriors.height, kHeight);
    const Rgb first = warriors.mean(205, 360, 40, 60), second = warriors.mean(449, 380, 10, 40);
    ASSERT_GT(first.r, first.g + 40) << "the free warrior is not shown selected";
    ASSERT_LT(second.r + second.g + second.b, 90) << "the second warrior is not a silhouette";

    // The enter button: battlefield selection with the first-visit tutorial question over it.
    x.click(568, 570);
    Picture question = x.grabUntil(bandIsRed, 5);
    keep(question, "2-tutorial-question");
    ASSERT_TRUE(bandIsRed(question)) << "battlefield selection did not come up";
    EXPECT_GT(question.changedShare(warriors), 0.5);

    // "取消": the carousel alone.
    x.click(663, 412);
    Picture chapter = x.grabUntil([&](const Picture& p) { return p.changedShare(question) > 0.05; }, 5);
    keep(chapter, "3-battlefield-selection");
    ASSERT_GT(chapter.changedShare(question), 0.05) << "the tutorial question did not close";
    ASSERT_TRUE(bandIsRed(chapter));

    // The start button: the loading screen, then the fight on the first battlefield.
    x.click(568, 480);
    ASSERT_TRUE(
        e2e::XSession::waitFor([&] { return x.gameOutput().find("场景倍率:1") != std::string::npos; }, 20))
        << x.gameOutput();
    Picture fight = x.grabUntil(showsTheMap, 10);
    keep(fight, "4-fight");
    ASSERT_TRUE(showsTheMap(fight)) << "the fight's map is not on screen";
    EXPECT_GT(fight.changedShare(chapter), 0.6);
    EXPECT_FALSE(bandIsRed(fight));

    // The HUD's settings bar folds out; its return button goes back to battlefield selection.
    x.click(1096, 40);
    ASSERT_TRUE(barIsOpen(x.grabUntil(barIsOpen, 10))) << "the settings bar did not fold out";
    x.click(1080, 255);
    Picture back =
        x.grabUntil([&](const Picture& p) { return bandIsRed(p) && p.changedShare(chapter) < 0.1; }, 10);
    keep(back, "5-back-from-the-fight");
    ASSERT_TRUE(bandIsRed(back)) << "the fight did not return to battlefield selection";
    EXPECT_LT(back.changedShare(chapter), 0.1);

    // Esc, the phone's back key: the exit question; confirming it ends the program cleanly.
    x.key("Escape");
    Picture exitQuestion = x.grabUntil([&](const Picture& p) { return p.changedShare(back) > 0.05; }, 5);
    keep(exitQuestion, "6-exit-question");
    ASSERT_GT(exitQuestion.changedShare(back), 0.05) << "Esc showed nothing";
    EXPECT_NE(x.gameOutput().find("noticeExitGame"), std::string::npos);
    x.click(473, 412);
    EXPECT_EQ(x.waitGameExit(5), 0) << x.gameOutput();
}
