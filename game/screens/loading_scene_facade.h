// Opens the loading screen in place of the running scene, at once and without a transition.
#pragma once

#include "game/data/singleton.h"

class LoadingSceneFacade : public Singleton<LoadingSceneFacade> {
  public:
    bool init() { return true; }
    // Replaces the running scene with a new loading screen.
    void openLoadingScene();
};
