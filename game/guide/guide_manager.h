// The first-run tutorial's state: whether it runs and its current step. Its set-up tells the player record
// and the battle rules how to ask for both, so a practice fight writes nothing and leaving the fight ends it.
// The scripted steps, tips and overlays of the tutorial build on this.
#pragma once

#include "game/app/singleton.h"

class GuideManager : public Singleton<GuideManager> {
public:
    // Installs the record's tutorial question and the fight's tutorial hooks.
    bool init();

    // Switches the tutorial on (from step 0) or off.
    void setIsGuiding(bool guiding);
    bool getIsGuiding() const { return guiding_; }
    int getCurrentStep() const { return step_; }

private:
    bool guiding_ = false;
    int step_ = 0;
};
