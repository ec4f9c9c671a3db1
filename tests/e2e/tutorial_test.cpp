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
    static void pause(double seconds) {
        e2e::XSession::waitFor([] { return false; }, seconds);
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
    Picture question = x.grabUntil(bandIsRed, 10);
    keep(question, "1-question");
    ASSERT_TRUE(bandIsRed(question)) << "battlefield selection did not come up";
    pause(0.5);
    const std::vector<std::string> before = storedRow();
    ASSERT_FALSE(before.empty()) << "the record has no row";

    x.click(kYesX, kYesY);
    ASSERT_TRUE(waitLogged("新手引导开始", 10)) << x.gameOutput();
    // The first wave walks in and freezes at the centre: the move step.
    ASSERT_TRUE(waitLogged("新手引导步骤:2", 40)) << x.gameOutput();
    pause(0.5);
    keep(x.grab(), "2-move-step");

    // Up to the marked spot's height, then left until the step moves on.
    x.mouseDown(kStickX, kStickY);
    x.mouseMove(kStickX, kStickY - 30);
    x.mouseMove(kStickX, kStickY - 60);
    pause(0.3);
    x.mouseMove(kStickX - 30, kStickY);
    x.mouseMove(kStickX - 60, kStickY);
    const bool moved = waitLogged("新手引导步骤:3", 5);
    x.mouseUp();
    ASSERT_TRUE(moved) << "the warrior did not reach the marked spot";
    pause(0.3);
    keep(x.grab(), "3-strike-step");

    // A finger's tap lasts a few frames; the joystick layer reads the button while it is held.
    x.mouseDown(kAttackX, kAttackY);
    pause(0.15);
    x.mouseUp();
    ASSERT_TRUE(waitLogged("新手引导步骤:4", 5)) << "the strike did not end the strike step";
    pause(1);
    keep(x.grab(), "4-gold-step");

    x.click(kExitX, kExitY);
    ASSERT_TRUE(waitLogged("新手引导结束", 5)) << "the exit button did not end the tutorial";
    pause(1);
    keep(x.grab(), "5-after-exit");
    EXPECT_EQ(storedRow(), before) << "the practice play reached the record";

    x.key("Escape");
    pause(1);
    x.click(473, 412);
    EXPECT_EQ(x.waitGameExit(5), 0) << x.gameOutput();
}
