// Opens the general-kill lottery when a general enters the field, and keeps the multiple the last spin drew,
// which the general's gold is multiplied by when it falls.
#pragma once

#include "game/data/singleton.h"

class BossLotteryFacade : public Singleton<BossLotteryFacade> {
  public:
    bool init() {
        bossMultiple_ = 1;
        return true;
    }

    // Adds a new wheel on the panel layer and pauses the fight.
    void open();
    void setBossMultiple(int multiple) { bossMultiple_ = multiple; }
    int getBossMultiple() const { return bossMultiple_; }

  private:
    int bossMultiple_ = 1;
};
