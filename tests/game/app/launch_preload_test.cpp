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

TEST(LaunchPreload, TheFirstScreenDecodesNothingOnTheMainThread) {
    testsupport::TempDir writable;
    testsupport::LogCapture logs;
    testsupport::useRoots(std::string(TESSARIND_ASSETS_DIR) + "/", writable.path());
    engine::Clock::install(std::make_shared<engine::ManualClock>());
    engine::Audio::install(std::make_shared<engine::NullAudio>());
    engine::NullRenderer renderer;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setRenderer(&renderer);
    director->setFrameSize({1136, 640});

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

    director->reset();
    director->setRenderer(nullptr);
    SQLManager::getInstance()->close();
    engine::Audio::install(nullptr);
    engine::Clock::install(nullptr);
}

// Where the host reads on the calling thread (the browser), start() itself has read every table and the
// record, and the first screen reads none again.
TEST(LaunchPreload, ReadingOnTheCallingThreadIsDoneWhenStartReturns) {
    testsupport::TempDir writable;
    testsupport::useRoots(std::string(TESSARIND_ASSETS_DIR) + "/", writable.path());
    engine::Clock::install(std::make_shared<engine::ManualClock>());
    engine::Audio::install(std::make_shared<engine::NullAudio>());
    engine::NullRenderer renderer;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setRenderer(&renderer);
    director->setFrameSize({1136, 640});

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

    director->reset();
    director->setRenderer(nullptr);
    SQLManager::getInstance()->close();
    engine::Audio::install(nullptr);
    engine::Clock::install(nullptr);
}
