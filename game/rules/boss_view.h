// The generals' overlays as the battle rules drive them: the avatar strip (one avatar per general of the
// group, with its countdown) and the general-kill lottery with the multiple it keeps. The fight facade
// (FightSceneFacade) installs itself; without it nothing is shown and the multiple is 1.
#pragma once

#include "game/data/installable.h"
#include "game/rules/boss_status.h"

class BossView : public Installable<BossView> {
  public:
    virtual ~BossView() = default;

    // Rebuilds the strip for the current group from the battlefield's saved chapter status.
    virtual void setBossAvatar(int chapterStatus) { (void)chapterStatus; }
    // Sets one general's avatar.
    virtual void showBossAvatar(int soldierId, BossStatus status) {
        (void)soldierId;
        (void)status;
    }
    // The strip's reset animation after a finished group.
    virtual void resetBossStatus() {}
    // Pause and resume every avatar's countdown with the fight.
    virtual void pauseBossAvatars() {}
    virtual void resumeBossAvatars() {}

    // Opens the wheel (it pauses the fight).
    virtual void openBossLottery() {}
    // The multiple a general's gold is multiplied by.
    virtual int getBossMultiple() const { return 1; }
    virtual void setBossMultiple(int multiple) { (void)multiple; }
};
