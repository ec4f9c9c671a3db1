// Opens the encyclopedia of a battlefield over the running scene, above panels and dialogs.
#pragma once

#include "game/data/singleton.h"

class HelpFacade : public Singleton<HelpFacade> {
  public:
    bool init() { return true; }
    // A new encyclopedia panel of the battlefield on the running scene's help layer.
    void open(int battlefieldId);

  private:
    friend class Singleton<HelpFacade>;
    HelpFacade() = default;
};
