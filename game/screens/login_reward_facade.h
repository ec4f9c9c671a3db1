// Opens the daily login reward panel over the running scene on the panel layer.
#pragma once

#include "game/data/singleton.h"

class LoginRewardFacade : public Singleton<LoginRewardFacade> {
  public:
    bool init() { return true; }
    // Adds a new panel; nothing guards against a second one.
    void open();
};
