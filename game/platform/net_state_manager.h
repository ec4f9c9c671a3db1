// Whether a network connection is available, as the host application reports it.
#pragma once

#include "game/data/singleton.h"

class NetStateManager : public Singleton<NetStateManager> {
  public:
    bool init() { return true; }
    // True exactly when the host reports state 1.
    bool getNetState();

  private:
    friend class Singleton<NetStateManager>;
    NetStateManager() = default;
};
