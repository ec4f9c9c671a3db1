// Opens the title level-up pop-up over the running scene.
#pragma once

#include "game/data/singleton.h"

class LevelUpFacade : public Singleton<LevelUpFacade> {
  public:
    bool init() { return true; }

    // The pop-up for the new title level (which pays its reward), on the pop-up layer.
    void showLevelUp(int level);
};
