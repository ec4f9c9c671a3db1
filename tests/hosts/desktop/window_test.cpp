// The real tessarind program with a window, on a private Xvfb display: it opens its 1136 × 640 window, draws
// and its screenshot shows what the window drew; losing and regaining the focus (moved by xdotool) calls the
// background and foreground hooks. Skipped where Xvfb or xdotool is missing.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

#include "tests/hosts/desktop/program_test_support.h"

namespace {
namespace fs = std::filesystem;

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tessarind-window-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        // A display number of our own, away from the low ones that desktops and other runs take.
        std::mt19937 rng(rd());
        for (int attempt = 0; attempt < 10 && display.empty(); ++attempt) {
            int n = 200 + static_cast<int>(rng() % 700);
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            std::string name = ":" + std::to_string(n);
            const char* argv[] = {"/usr/bin/Xvfb", name.c_str(), "-screen", "0",
                                  "1280x800x24",   "-nolisten",  "tcp",     nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            int rc = posix_spawn(&xvfb, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
            posix_spawn_file_actions_destroy(&actions);
            ASSERT_EQ(rc, 0);
            // Ready once its socket is there; gone early means the number was taken after all.
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100 && !fs::exists(socket) && waitpid(xvfb, nullptr, WNOHANG) == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            if (fs::exists(socket) && waitpid(xvfb, nullptr, WNOHANG) == 0) {
                display = name;
            } else {
                kill(xvfb, SIGTERM);
                waitpid(xvfb, nullptr, 0);
                xvfb = 0;
            }
        }
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    }
    void TearDown() override {
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Runs a shell command on the private display and returns what it printed.
    std::string onDisplay(const std::string& command) {
        std::string out = testsupport::runCommand("DISPLAY=" + display + " " + command).out;
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out;
    }

    pid_t xvfb = 0;
    std::string display;
    fs::path dir;
};

TEST_F(WindowTest, OpensTheWindowAndItsScreenshotShowsTheDrawing) {
    fs::path png = dir / "window.png";
    std::string cmd = "DISPLAY=" + display + " " + TESSARIND_BINARY_DIR +
                      "/tessarind --gallery --seconds 1 --at 0.5" + " --screenshot '" + png.string() +
                      "' --data-dir '" + (dir / "data").string() + "' --assets '" + TESSARIND_ASSETS_DIR +
                      "' 2>'" + (dir / "stderr.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    SDL_Surface* raw = IMG_Load(png.string().c_str());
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
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            opaque = opaque && p[3] == 255;
        }
    }
    SDL_FreeSurface(s);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_TRUE(opaque);
}

TEST_F(WindowTest, WindowOptionSetsTheWindowSize) {
    fs::path png = dir / "small.png";
    std::string cmd = "DISPLAY=" + display + " " + TESSARIND_BINARY_DIR +
                      "/tessarind --window 480x270 --seconds 0.2" + " --screenshot '" + png.string() +
                      "' --data-dir '" + (dir / "data").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 480);
    EXPECT_EQ(s->h, 270);
    SDL_FreeSurface(s);
}

TEST_F(WindowTest, FocusLossCallsTheBackgroundHookAndItsReturnTheForegroundHook) {
    if (!fs::exists("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed";
    fs::path log = dir / "log.txt";
    std::string cmd = "DISPLAY=" + display + " " + TESSARIND_BINARY_DIR + "/tessarind --gallery --seconds 5" +
                      " --data-dir '" + (dir / "data").string() + "' --assets '" + TESSARIND_ASSETS_DIR +
                      "' 2>'" + log.string() + "' &";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
    // Searching while windows are being made can fail, and the first window can be replaced by another when
    // the renderer starts, so the search is repeated until the same window is found twice in a row.
    std::string window, last;
    for (int i = 0; i < 60 && (window.empty() || window != last); ++i) {
        last = window;
        pause();
        window = onDisplay("xdotool search --onlyvisible --name Tessarind 2>/dev/null | head -1");
    }
    std::string root = onDisplay("xdotool search --maxdepth 0 --name ''");
    ASSERT_FALSE(window.empty()) << std::ifstream(log).rdbuf();
    ASSERT_FALSE(root.empty());
    onDisplay("xdotool windowfocus " + window);
    pause();
    onDisplay("xdotool windowfocus " + root);
    pause();
    onDisplay("xdotool windowfocus " + window);
    // The run ends by itself after its five seconds.
    for (int i = 0; i < 100 && !onDisplay("xdotool search --name Tessarind").empty(); ++i) pause();
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::string t = text.str();
    size_t away = t.find("The window went to the background");
    size_t back = t.find("The window came back to the foreground");
    ASSERT_NE(away, std::string::npos) << t;
    ASSERT_NE(back, std::string::npos) << t;
    EXPECT_LT(away, back);
}

}  // namespace
