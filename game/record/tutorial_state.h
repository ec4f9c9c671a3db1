// Whether the tutorial runs, as the player record asks it: while it does, the record keeps its changes in
// memory. The tutorial (GuideManager) installs itself; without it the tutorial is not running and every
// change is written.
#pragma once

#include "game/data/installable.h"

class TutorialState : public Installable<TutorialState> {
  public:
    virtual ~TutorialState() = default;

    // True while the tutorial runs.
    virtual bool getIsGuiding() const { return false; }
};
