// Reading ahead at launch: with the tables, the record and the first screen's images started on worker
// threads, building and drawing the first screen decodes no image on the main thread and reads no table
// there.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/render/null_renderer.h"
#include "engine/resources/texture_cache.h"
#include "engine/services/audio.h"
#include "game/app/app_delegate.h"
#include "game/app/launch_preload.h"
#include "game/data/base_data_manager.h"
#include "game/record/sql_manager.h"
#include "tests/game/data/data_test_support.h"

// The shipped assets, a fresh writable folder, a manual clock, no sound and a drawing-free renderer at the
// design size; the record is closed after each test.
class LaunchPreloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::useRoots(std::string(TESSARIND_ASSETS_DIR) + "/", writable_.path());
        engine::Clock::install(std::make_shared<engine::ManualClock>());
        engine::Audio::install(std::make_shared<engine::NullAudio>());
        director->reset();
        director->setRenderer(&renderer_);
        director->setFrameSize({1136, 640});
    }
    void TearDown() override {
        director->reset();
        director->setRenderer(nullptr);
        SQLManager::getInstance()->close();
        engine::Audio::install(nullptr);
        engine::Clock::install(nullptr);
    }

    engine::Director* const director = engine::Director::getInstance();

  private:
    testsupport::TempDir writable_;
    testsupport::LogCapture logs_;
    engine::NullRenderer renderer_;
};

TEST_F(LaunchPreloadTest, TheFirstScreenDecodesNothingOnTheMainThread) {
    const int decodes = engine::TextureCache::getInstance()->mainThreadDecodes();
    LaunchPreload preload;
    preload.start();
    preload.finish();
    const int tablesRead = BaseDataManager::getInstance()->filesRead();
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    director->step(1.0f / 60);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->mainThreadDecodes(), decodes)
        << engine::TextureCache::getInstance()->lastMainThreadDecode();
    EXPECT_EQ(BaseDataManager::getInstance()->filesRead(), tablesRead) << "every table was read ahead";
}

// Where the host reads on the calling thread (the browser), start() itself has read every table and the
// record, and the first screen reads none again.
TEST_F(LaunchPreloadTest, ReadingOnTheCallingThreadIsDoneWhenStartReturns) {
    LaunchPreload::setReadOnCallingThread(true);
    const int before = BaseDataManager::getInstance()->filesRead();
    {
        LaunchPreload preload;
        preload.start();
        const int tablesRead = BaseDataManager::getInstance()->filesRead();
        EXPECT_GT(tablesRead, before);
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        director->step(1.0f / 60);
        ASSERT_NE(director->getRunningScene(), nullptr);
        EXPECT_EQ(BaseDataManager::getInstance()->filesRead(), tablesRead)
            << "every table was read in start()";
    }
    LaunchPreload::setReadOnCallingThread(false);
}
