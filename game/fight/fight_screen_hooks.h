// The calls the fight's HUD and the tutorial make into the screens above them: the settings panel and the
// way back to battlefield selection. The screens install the functions (ScreenHooks::install); an empty
// function does nothing, so a fight runs the same without the screens attached.
#pragma once

#include <functional>

#include "game/data/singleton.h"

struct FightScreenHooks : Singleton<FightScreenHooks> {
    bool init() { return true; }

    // The settings panel: open it (over the fight when inFight) or close it.
    std::function<void(bool inFight)> openGameSet;
    std::function<void()> closeGameSet;
    // Leaves the fight for battlefield selection.
    std::function<void()> openChapterScene;
};
