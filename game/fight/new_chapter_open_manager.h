// Opens the new-battlefield pop-up over the running scene.
#pragma once

#include "game/data/singleton.h"

class NewChapterOpenManager : public Singleton<NewChapterOpenManager> {
  public:
    bool init() { return true; }

    // The pop-up announcing the battlefield, on the pop-up layer.
    void showNewChapterOpen(int sceneId);
};
