// Opens the big-win pop-up over the running scene.
#pragma once

#include "game/data/singleton.h"

class GainGoldFacade : public Singleton<GainGoldFacade> {
  public:
    bool init() { return true; }

    // The pop-up showing gold, on the pop-up layer.
    void showGainGold(int gold);
};
