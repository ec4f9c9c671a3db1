// Launch: the design resolution chosen from the frame's aspect ratio, with its log line, and the launch,
// background and foreground hooks.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/services/audio.h"
#include "game/app/app_delegate.h"
#include "game/record/sql_manager.h"
#include "tests/game/data/data_test_support.h"

namespace {

struct ResolutionCase {
    const char* name;
    float width, height;
    std::optional<engine::Size> design;  // nothing: left unset
    bool logs;                           // one debug line led by the frame's aspect ratio, else nothing
};

class DesignResolution : public ::testing::TestWithParam<ResolutionCase> {
  protected:
    void SetUp() override {
        engine::Log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override { engine::Log::setSink(nullptr); }
    std::vector<std::string> lines;
};

TEST_P(DesignResolution, ChosenFromTheAspectRatio) {
    const ResolutionCase& c = GetParam();
    std::optional<engine::Size> got = AppDelegate::chooseDesignResolution({c.width, c.height});
    ASSERT_EQ(got.has_value(), c.design.has_value());
    if (c.design) {
        EXPECT_EQ(*got, *c.design);
    }
    if (!c.logs) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    ASSERT_EQ(lines.size(), 1u);
    float ratio = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "test:%f,", &ratio), 1) << lines[0];
    EXPECT_NEAR(ratio, c.width / c.height, 1e-5) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DesignResolution,
    ::testing::Values(ResolutionCase{"hd_720", 1280, 720, engine::Size(1136, 640), true},
                      ResolutionCase{"hd_1080", 1920, 1080, engine::Size(1136, 640), true},
                      ResolutionCase{"small_16_by_9", 800, 450, engine::Size(1136, 640), true},
                      ResolutionCase{"four_by_three", 1024, 768, engine::Size(960, 640), true},
                      ResolutionCase{"sixteen_by_ten", 1280, 800, engine::Size(960, 640), true},
                      // Midway between the two reference ratios: d1 == d2, and a tie goes to the wide size.
                      ResolutionCase{"midway_tie", 1310, 800, engine::Size(1136, 640), true},
                      ResolutionCase{"narrow_640_unset", 960, 640, std::nullopt, false},
                      ResolutionCase{"wide_640_unset", 1136, 640, std::nullopt, false}),
    [](const auto& p) { return std::string(p.param.name); });

class Launch : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Clock::install(std::make_shared<engine::ManualClock>());
        audio = std::make_shared<engine::NullAudio>();
        engine::Audio::install(audio);
        engine::Log::setSink([](const std::string&) {});
        // The first screen opens the player's record: it goes to a directory of the test's own.
        testsupport::useRoots(engine::FileSystem::getInstance()->getResourceRoot(), writable.path());
    }
    void TearDown() override {
        director()->reset();
        SQLManager::getInstance()->close();
        engine::Log::setSink(nullptr);
        engine::Audio::install(nullptr);
        engine::Clock::install(nullptr);
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    std::shared_ptr<engine::NullAudio> audio;
    testsupport::TempDir writable;
};

TEST_F(Launch, ConfiguresTheDisplayAndRunsTheFirstScreen) {
    director()->setFrameSize({1280, 720});
    director()->setDisplayStats(true);
    AppDelegate app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(engine::Texture::defaultPixelFormat(), engine::PixelFormat::RGBA4444);
    EXPECT_TRUE(director()->hasDesignResolution());
    EXPECT_EQ(director()->getWinSize(), engine::Size(1136, 640));
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 1.0f);
    // The first screen is started with run, and is running after the next frame.
    EXPECT_TRUE(director()->hasScene());
    director()->step(1.0f / 60);
    EXPECT_NE(director()->getRunningScene(), nullptr);
}

TEST_F(Launch, FrameOfHeight640KeepsTheFrameAsDesign) {
    director()->setFrameSize({960, 640});
    AppDelegate app;
    app.applicationDidFinishLaunching();
    EXPECT_FALSE(director()->hasDesignResolution());
    EXPECT_EQ(director()->getWinSize(), engine::Size(960, 640));
}

TEST_F(Launch, BackgroundAndForegroundStopAndRestartDrawingAndSound) {
    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_TRUE(director()->isAnimationStopped());
    app.applicationWillEnterForeground();
    EXPECT_FALSE(director()->isAnimationStopped());
    std::vector<std::string> calls;
    for (const auto& c : audio->calls()) calls.push_back(c.what);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"pauseMusic", "pauseAllEffects", "resumeMusic", "resumeAllEffects"}));
}

}  // namespace
