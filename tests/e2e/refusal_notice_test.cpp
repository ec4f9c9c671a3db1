// A second game started in a window on a data directory another game holds: the real tessarind on a private
// X display says so in its own window, in the game's box and language (the desktop's message boxes may have
// no face for it), and its button ends the program with the refusal's status. The lock is held by the test,
// the way the first game holds it. The picture is kept under e2e/ in the build folder.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include "x_session.h"

namespace {
constexpr int kWidth = 1136, kHeight = 640;

// The parchment of the box over the window's centre.
bool showsABox(const e2e::Picture& p) {
    const e2e::Rgb parchment = p.mean(468, 260, 200, 40);
    return parchment.r > 150 && parchment.r > parchment.b + 30;
}
}  // namespace

TEST(RefusalNoticeTest, ASecondGameSaysSoInItsOwnWindowAndItsButtonEndsIt) {
    if (!e2e::XSession::available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    e2e::XSession x;
    ASSERT_TRUE(x.startDisplay(kWidth, kHeight)) << "Xvfb did not start";
    const e2e::fs::path data = x.dir() / "data";
    e2e::fs::create_directories(data);
    const int lock = ::open((data / "tessarind.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    ASSERT_TRUE(x.startGame(std::string(TESSARIND_BINARY_DIR) + "/tessarind",
                            {"--assets", TESSARIND_ASSETS_DIR, "--data-dir", data.string(), "--window",
                             "1136x640", "--seconds", "60"}))
        << x.gameOutput();
    x.focusWindow();
    const e2e::Picture shown = x.grabUntil(showsABox, 10);
    shown.save(e2e::fs::path(TESSARIND_BINARY_DIR) / "e2e" / "refusal_notice.png");
    EXPECT_TRUE(showsABox(shown));
    EXPECT_NE(x.gameOutput().find("另一个游戏正在使用这个存档目录"), std::string::npos) << x.gameOutput();
    EXPECT_FALSE(e2e::fs::exists(data / "tessarindDb.db")) << "the refused game opened no record";

    // The box's button, 60 above the bottom of its background, below the window's centre.
    x.click(kWidth / 2, 412);
    EXPECT_EQ(x.waitGameExit(10), 3) << x.gameOutput();
    ::close(lock);
}
