// Opens the treasure-bowl payout pop-up over the running scene.
#pragma once

#include "game/data/singleton.h"

class GoldPotFacade : public Singleton<GoldPotFacade> {
  public:
    bool init() { return true; }

    // The payout pop-up (which pays the bowl), on the pop-up layer.
    void showGoldPot();
};
