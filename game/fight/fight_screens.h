// The screens as the fight's HUD and the tutorial open them: the settings panel and the way back to
// battlefield selection. The screens install their answer (ScreensForFight::install); without it the calls do
// nothing, so a fight runs the same without the screens attached.
#pragma once

#include "game/data/installable.h"

class FightScreens : public Installable<FightScreens> {
  public:
    virtual ~FightScreens() = default;

    // The settings panel: open it (over the fight when inFight) or close it.
    virtual void openGameSet(bool inFight) { (void)inFight; }
    virtual void closeGameSet() {}
    // Leaves the fight for battlefield selection.
    virtual void openChapterScene() {}
};
