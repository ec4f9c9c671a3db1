// The real tessarind program with a window, on a private Xvfb display: it opens its 1136 × 640 window, draws
// and its screenshot shows what the window drew; losing and regaining the focus (moved by xdotool) calls the
// background and foreground hooks, and the window shows that it is paused meanwhile; a hangup closes it and
// its record. Skipped where Xvfb or xdotool is missing.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "tests/e2e/x_session.h"

namespace {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::XSession::available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(session.startDisplay(1280, 800)) << "Xvfb did not start";
    }

    // The program's own options; every run has a fresh data directory of the session's.
    std::vector<std::string> options(std::vector<std::string> args) const {
        args.insert(args.end(), {"--data-dir", (session.dir() / "data").string()});
        return args;
    }

    const std::string program = std::string(TESSARIND_BINARY_DIR) + "/tessarind";
    e2e::XSession session;
};

TEST_F(WindowTest, OpensTheWindowAndItsScreenshotShowsTheDrawing) {
    const std::string png = (session.dir() / "window.png").string();
    ASSERT_EQ(session.runGame(program,
                              options({"--gallery", "--seconds", "1", "--at", "0.5", "--screenshot", png,
                                       "--assets", TESSARIND_ASSETS_DIR}),
                              120),
              0)
        << session.gameOutput();
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1136);
    EXPECT_EQ(s->h, 640);
    // Something was drawn: the picture has many colours and is opaque.
    std::set<uint32_t> colours;
    bool opaque = true;
    for (int y = 0; y < s->h; y += 4) {
        for (int x = 0; x < s->w; x += 4) {
            const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            colours.insert(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
            opaque = opaque && p[3] == 255;
        }
    }
    SDL_FreeSurface(s);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_TRUE(opaque);
}

TEST_F(WindowTest, WindowOptionSetsTheWindowSize) {
    const std::string png = (session.dir() / "small.png").string();
    ASSERT_EQ(session.runGame(program,
                              options({"--window", "480x270", "--seconds", "0.2", "--screenshot", png}), 120),
              0)
        << session.gameOutput();
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 480);
    EXPECT_EQ(s->h, 270);
    SDL_FreeSurface(s);
}

TEST_F(WindowTest, FocusLossCallsTheBackgroundHookAndItsReturnTheForegroundHook) {
    ASSERT_TRUE(session.startGame(program,
                                  options({"--gallery", "--seconds", "5", "--assets", TESSARIND_ASSETS_DIR})))
        << session.gameOutput();
    session.focusWindow();
    session.focusRoot();
    ASSERT_TRUE(e2e::XSession::waitFor(
        [&] { return session.gameOutput().find("The window went to the background") != std::string::npos; },
        60))
        << session.gameOutput();
    session.focusWindow();
    // The run ends by itself after its five seconds of game time, which stand still while it is away.
    EXPECT_EQ(session.waitGameExit(120), 0) << session.gameOutput();
    const std::string t = session.gameOutput();
    const size_t away = t.find("The window went to the background");
    const size_t back = t.find("The window came back to the foreground");
    ASSERT_NE(away, std::string::npos) << t;
    ASSERT_NE(back, std::string::npos) << t;
    EXPECT_LT(away, back);
}

// A window that loses the focus but stays in sight says so: its last picture dims under the pause sign; the
// focus coming back resumes the game and its own picture.
TEST_F(WindowTest, AnUnfocusedWindowShowsThatItIsPausedAndResumesOnFocus) {
    ASSERT_TRUE(session.startGame(program, options({"--assets", TESSARIND_ASSETS_DIR})))
        << session.gameOutput();
    ASSERT_TRUE(e2e::XSession::waitFor(
        [&] { return session.gameOutput().find("First frame presented") != std::string::npos; }, 60))
        << session.gameOutput();
    session.focusWindow();
    auto brightness = [](const e2e::Picture& p) {
        const e2e::Rgb m = p.mean(0, 0, p.width, p.height);
        return (m.r + m.g + m.b) / 3;
    };
    const e2e::Picture playing = session.grabUntil([](const e2e::Picture&) { return true; }, 10);
    ASSERT_GT(playing.width, 0);
    const double lit = brightness(playing);

    session.focusRoot();
    const e2e::Picture paused =
        session.grabUntil([&](const e2e::Picture& p) { return brightness(p) < 0.7 * lit; }, 10);
    paused.save(session.dir() / "paused.png");
    EXPECT_LT(brightness(paused), 0.7 * lit) << "the window does not show the pause";
    // The sign's white title stands out of the dimmed middle of the window.
    const e2e::Rgb title = paused.mean(paused.width / 2 - 120, paused.height / 2 - 60, 240, 50);
    const e2e::Rgb side = paused.mean(20, paused.height / 2 - 60, 240, 50);
    EXPECT_GT(title.r + title.g + title.b, side.r + side.g + side.b);

    session.focusWindow();
    const e2e::Picture again =
        session.grabUntil([&](const e2e::Picture& p) { return brightness(p) > 0.9 * lit; }, 10);
    EXPECT_GT(brightness(again), 0.9 * lit) << "the game did not come back";
    EXPECT_NE(session.gameOutput().find("The window came back to the foreground"), std::string::npos)
        << session.gameOutput();
}

// Closing the terminal the game was started from (SIGHUP) ends it as closing its window does: the record is
// closed, its log folded in and removed.
TEST_F(WindowTest, HangupClosesTheGameAndItsRecord) {
    ASSERT_TRUE(session.startGame(program, options({"--fight", "40001", "--assets", TESSARIND_ASSETS_DIR})))
        << session.gameOutput();
    ASSERT_TRUE(e2e::XSession::waitFor(
        [&] { return session.gameOutput().find("First frame presented") != std::string::npos; }, 60))
        << session.gameOutput();
    session.signalGame(SIGHUP);
    EXPECT_EQ(session.waitGameExit(60), 128 + SIGHUP) << session.gameOutput();
    EXPECT_NE(session.gameOutput().find("ended by signal 1"), std::string::npos) << session.gameOutput();
    EXPECT_TRUE(std::filesystem::exists(session.dir() / "data" / "tessarindDb.db"));
    EXPECT_FALSE(std::filesystem::exists(session.dir() / "data" / "tessarindDb.db-wal"));
}

}  // namespace
