// The real tessarind program from the command line: bad options exit 2, headless runs end by themselves, and
// screenshots and tree dumps come out where asked.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "tests/hosts/desktop/program_test_support.h"

namespace {
namespace fs = std::filesystem;

using testsupport::Result;

class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tessarind-cli-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        ASSERT_TRUE(fs::exists(program)) << program << " is built by the tessarind target";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program with the arguments (and a fresh data directory), capturing stdout.
    Result run(const std::string& args) {
        std::string cmd = program + " --data-dir '" + (dir / "data").string() + "' --assets '" +
                          TESSARIND_ASSETS_DIR + "' " + args + " 2>'" + (dir / "stderr.txt").string() + "'";
        return testsupport::runCommand(cmd);
    }

    const std::string program = std::string(TESSARIND_BINARY_DIR) + "/tessarind";
    fs::path dir;
};

TEST_F(CliTest, BadOptionsPrintTheUsageAndExitTwo) {
    for (const char* args : {"--bogus", "--seconds", "--seconds abc", "--seconds -1", "--window 12",
                             "--window 0x10", "--headless --at 1", "extra"}) {
        Result r = run(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("Usage: tessarind"), std::string::npos) << args;
    }
}

TEST_F(CliTest, HelpAndVersionExitZero) {
    Result help = run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
    Result version = run("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("tessarind ", 0), 0u);
}

TEST_F(CliTest, HeadlessRunStopsAfterItsSecondsAndDumpsTheTree) {
    EXPECT_EQ(run("--headless --seconds 1").code, 0);
    Result r = run("--headless --seconds 0 --dump-tree");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("Scene", 0), 0u) << r.out;
}

TEST_F(CliTest, HeadlessScreenshotIsAPngOfTheFrameSize) {
    struct Case {
        std::string args;
        int w, h;
    } cases[] = {
        {"--seconds 2 --at 1", 1136, 640},
        {"--seconds 0.5 --at 3 --window 480x320", 480, 320},  // past the end: the last frame
    };
    for (const auto& c : cases) {
        fs::path png = dir / "out.png";
        fs::remove(png);
        Result r = run("--headless " + c.args + " --screenshot '" + png.string() + "'");
        EXPECT_EQ(r.code, 0) << c.args;
        SDL_Surface* s = IMG_Load(png.string().c_str());
        ASSERT_NE(s, nullptr) << c.args;
        EXPECT_EQ(s->w, c.w);
        EXPECT_EQ(s->h, c.h);
        SDL_FreeSurface(s);
    }
}

TEST_F(CliTest, ScreenshotThatCannotBeWrittenFailsTheRun) {
    EXPECT_EQ(run("--headless --seconds 0 --screenshot /nonexistent-dir/x.png").code, 1);
}

}  // namespace
