// Start-up: frame rate, texture format, design resolution and the first screen.
#include "game/app/app_delegate.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/services/audio.h"
#include "game/data/content_check.h"
#include "game/fight/fight_scene_facade.h"
#include "game/record/sql_manager.h"
#include "game/screens/create_character_facade.h"
#include "game/screens/screens_for_fight.h"
#include "game/ui/key_focus.h"
#include "game/ui/platform_dialogs.h"
#include "game/ui/record_notice.h"

std::optional<engine::Size> AppDelegate::chooseDesignResolution(engine::Size frame) {
    if (frame.height == 640.0f) return std::nullopt;
    float r = frame.width / frame.height;
    const float narrow = 1.5f, wide = 1.775f;
    int d1 = std::abs(static_cast<int>((r - narrow) * 100));
    int d2 = std::abs(static_cast<int>((r - wide) * 100));
    ENGINE_LOG("test:%f,%f,%f,%d,%d", static_cast<double>(r), static_cast<double>(narrow),
               static_cast<double>(wide), d1, d2);
    if (d1 < d2) return engine::Size(960, 640);
    return engine::Size(1136, 640);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    engine::Texture::setDefaultPixelFormat(kTextureFormat);
    if (auto design = chooseDesignResolution(director->getFrameSize())) {
        director->setContentScaleFactor(design->height / design->height);
        director->setDesignResolutionSize(*design, engine::ResolutionPolicy::ExactFit);
    }
    PlatformDialogs::install();
    KeyFocusManager::getInstance()->install();
    // The layers below reach the ones above through the interfaces these two install.
    FightSceneFacade::getInstance();
    ScreensForFight::install();
    ContentCheck::run();
    // A scene change is a cheap moment to fold the record's log into its file and start the log over; the
    // new scene shows the notice of a record that is not being saved.
    director->setSceneChangeListener([] {
        SQLManager::getInstance()->checkpointNow();
        RecordNotice::getInstance()->refresh();
    });
    RecordNotice::getInstance()->start();
    CreateCharacterFacade::getInstance()->openCreateCharacterScene();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::Audio::current().pauseMusic();
    engine::Audio::current().pauseAllEffects();
    // A program in the background may be ended without notice: the record file alone is then current.
    SQLManager::getInstance()->checkpointNow();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::Audio::current().resumeMusic();
    engine::Audio::current().resumeAllEffects();
}
