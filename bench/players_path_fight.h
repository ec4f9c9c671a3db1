// Opening a benchmark's fight the way a player's fight opens: the launch as the program does it, then
// battlefield 40001 through the loading screen, which decodes the fight's images before it opens.
#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/director.h"
#include "engine/core/geometry.h"
#include "engine/resources/file_system.h"
#include "engine/services/audio.h"
#include "game/app/app_delegate.h"
#include "game/fight/fight_scene_facade.h"
#include "game/record/user_data.h"
#include "game/screens/loading_scene_facade.h"

namespace benchsupport {

// Launches on the assets and data folders at the frame size and opens the fight through the loading screen,
// calling frame() until the fight is on; false when it does not come within a minute. The record holds gold
// enough for any length of play.
inline bool openFightOnThePlayersPath(const std::filesystem::path& assets, const std::filesystem::path& data,
                                      engine::Size frameSize, const std::function<void()>& frame) {
    engine::FileSystem::getInstance()->setResourceRoot(assets.string() + "/");
    engine::FileSystem::getInstance()->setWritablePath(data.string() + "/");
    engine::Audio::install(std::make_shared<engine::NullAudio>());
    engine::Director::getInstance()->setFrameSize(frameSize);
    AppDelegate app;
    app.applicationDidFinishLaunching();
    UserData::getInstance()->setCurrentMoney(1 << 30);
    FightSceneFacade* fight = FightSceneFacade::getInstance();
    if (!fight->chooseFight(40001, 20001)) return false;
    LoadingSceneFacade::getInstance()->openLoadingScene();
    const auto start = std::chrono::steady_clock::now();
    while (!fight->getFightScene()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::minutes(1)) return false;
        frame();
        SDL_Delay(1);
    }
    return true;
}

}  // namespace benchsupport
