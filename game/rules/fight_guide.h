// The tutorial as the battle rules, the actors and the fight's widgets drive it: switching it on and off, its
// current step, advancing a step when the player has done what it asks, and the screen points the steps'
// fingers and tips point at. The tutorial (GuideManager) installs itself; without it the step stays the first
// and the calls do nothing. Whether it runs is the record's question (UserData::isGuiding).
#pragma once

#include "engine/core/geometry.h"
#include "game/data/guide_step.h"
#include "game/data/installable.h"
#include "game/record/user_data.h"

class FightGuide : public Installable<FightGuide> {
  public:
    virtual ~FightGuide() = default;

    // On (at the first step) or off.
    virtual void setIsGuiding(bool guiding) { (void)guiding; }
    virtual GuideStep getCurrentStep() const { return GuideStep_begin; }
    // The player has done what the current step asks.
    virtual void goToNext() {}
    // The screen point a step points at.
    virtual void registerPosition(GuideStep step, engine::Vec2 point) {
        (void)step;
        (void)point;
    }

    // Whether the tutorial runs and stands at step.
    bool guidingAt(GuideStep step) const { return UserData::isGuiding() && getCurrentStep() == step; }
};
