// The tutorial played on the real tessarind under a private X display with a fresh data directory: the
// first-visit question's "进入" opens the tutorial fight with its practice gold, the joystick walks the
// warrior to the marked spot, the attack button strikes, and "退出引导" ends it. The steps are followed in
// the game's log; the player record's row is read column by column before and after, and must not have
// changed. Every picture is kept under e2e/ in the build folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stored_record.h"
#include "x_session.h"

namespace {

using e2e::Picture;
using e2e::Rgb;

constexpr int kWidth = 1136, kHeight = 640;
// Window points (from the top left) of the widgets the run uses.
constexpr int kEnterX = 568, kEnterY = 570;  // warrior selection's enter button
constexpr int kYesX = 472, kYesY = 412;      // the question's "进入"
constexpr int kStickX = 130, kStickY = 520;  // the joystick's centre
constexpr int kAttackX = 1035, kAttackY = 550;
constexpr int kExitX = 936, kExitY = 40;  // "退出引导"

bool bandIsRed(const Picture& p) {
    const Rgb band = p.mean(180, 50, 80, 20);
    return band.r > 50 && band.r > 3 * band.g;
}

// A message box's parchment over the window's centre, between its text and its buttons.
bool showsABox(const Picture& p) {
    const Rgb parchment = p.mean(400, 320, 330, 40);
    return parchment.r > 200 && parchment.g > 185;
}

// The fight's own settings toggle in the top right corner, which the tutorial hides.
bool showsTheFightsToggle(const Picture& p) {
    const Rgb toggle = p.mean(1075, 20, 40, 40);
    return toggle.r > 150 && toggle.r > toggle.g + 50;
}

}  // namespace

class TutorialEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::XSession::available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(x.startDisplay(kWidth, kHeight)) << "Xvfb did not start";
        shots = e2e::fs::path(TESSARIND_BINARY_DIR) / "e2e";
        e2e::fs::create_directories(shots);
    }
    void keep(const Picture& p, const std::string& name) { p.save(shots / ("tutorial-" + name + ".png")); }
    bool logged(const std::string& line) { return x.gameOutput().find(line) != std::string::npos; }
    bool waitLogged(const std::string& line, double seconds) {
        return e2e::XSession::waitFor([&] { return logged(line); }, seconds);
    }
    // Every column of the record's row as name=value (the test fails when it cannot be read).
    std::vector<std::string> storedRow() {
        return e2e::storedRow((x.dir() / "data" / "tessarindDb.db").string());
    }
    // A picture once the window has changed from the given one (a step's hint drawn, say), for a look at the
    // run afterwards.
    Picture grabOnceChanged(const Picture& from) {
        return x.grabUntil([&](const Picture& p) { return p.changedShare(from) > 0.01; }, 10);
    }

    e2e::XSession x;
    e2e::fs::path shots;
};

TEST_F(TutorialEndToEndTest, FirstVisitQuestionToTheExitButtonLeavesTheRecord) {
    ASSERT_TRUE(x.startGame(std::string(TESSARIND_BINARY_DIR) + "/tessarind",
                            {"--assets", TESSARIND_ASSETS_DIR, "--data-dir", (x.dir() / "data").string(),
                             "--window", "1136x640", "--seconds", "150"}))
        << x.gameOutput();
    x.grabUntil([](const Picture& p) { return p.mean(205, 360, 40, 60).r > 60; }, 10);
    x.click(kEnterX, kEnterY);
    ASSERT_TRUE(bandIsRed(x.grabUntil(bandIsRed, 10))) << "battlefield selection did not come up";
    // The question, once it stands still (its buttons take a tap from then on).
    ASSERT_TRUE(showsABox(x.grabUntil(showsABox, 10))) << "the first-visit question did not come up";
    const Picture question = x.grabUntilSteady(350, 150, 440, 320, 10);
    keep(question, "1-question");
    const std::vector<std::string> before = storedRow();
    ASSERT_FALSE(before.empty()) << "the record has no row";

    x.click(kYesX, kYesY);
    ASSERT_TRUE(waitLogged("新手引导开始", 10)) << x.gameOutput();
    // The first wave walks in and freezes at the centre: the move step.
    ASSERT_TRUE(waitLogged("新手引导步骤:2", 40)) << x.gameOutput();
    const Picture moveStep = grabOnceChanged(question);
    keep(moveStep, "2-move-step");

    // Up and to the left, straight at the marked spot, until the step moves on: from the warrior's place
    // (the fight's centre, 170 points down) the stick's up-left heading runs through the spot.
    x.mouseDown(kStickX, kStickY);
    x.mouseMove(kStickX - 20, kStickY - 20);
    x.mouseMove(kStickX - 42, kStickY - 42);
    const bool moved = waitLogged("新手引导步骤:3", 20);
    x.mouseUp();
    ASSERT_TRUE(moved) << "the warrior did not reach the marked spot";
    const Picture strikeStep = grabOnceChanged(moveStep);
    keep(strikeStep, "3-strike-step");

    // A finger's tap lasts a few frames; the joystick layer reads the button while it is held.
    x.mouseDown(kAttackX, kAttackY);
    const bool struck = waitLogged("新手引导步骤:4", 20);
    x.mouseUp();
    ASSERT_TRUE(struck) << "the strike did not end the strike step";
    keep(grabOnceChanged(strikeStep), "4-gold-step");

    x.click(kExitX, kExitY);
    ASSERT_TRUE(waitLogged("新手引导结束", 5)) << "the exit button did not end the tutorial";
    // The fight's own HUD back: the tutorial has gone, and with it anything it would have written.
    const Picture afterExit = x.grabUntil(showsTheFightsToggle, 10);
    keep(afterExit, "5-after-exit");
    ASSERT_TRUE(showsTheFightsToggle(afterExit)) << "the fight's HUD did not come back";
    EXPECT_EQ(storedRow(), before) << "the practice play reached the record";

    x.key("Escape");
    ASSERT_TRUE(showsABox(x.grabUntil(showsABox, 10))) << "Esc showed no exit question";
    x.grabUntilSteady(350, 150, 440, 320, 10);
    x.click(473, 412);
    EXPECT_EQ(x.waitGameExit(5), 0) << x.gameOutput();
}
