// Builds the general avatar strip for the current group and changes avatars by general: the battle rules set
// an avatar's status when its general is awaited, escapes or falls, pause and resume the countdowns with the
// fight, and play the strip's reset after a finished group. Avatars are registered by the text of the
// general's soldier id and held weakly, so nothing reaches an avatar of a finished fight.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/data/singleton.h"
#include "game/fight/boss_avatar.h"
#include "game/fight/boss_avatar_layer.h"
#include "game/rules/boss_status.h"

class BossAvatarFacade : public Singleton<BossAvatarFacade> {
  public:
    bool init();

    // How far the strip rises and falls around its reset, and how long each half takes.
    static constexpr float kResetRise = 200;
    static constexpr float kResetSeconds = 1;
    // The right-most avatar stands this far left of the window's right edge; the others follow at kSpacing.
    static constexpr float kRightInset = 180;
    static constexpr float kSpacing = 130;
    static constexpr float kStripY = 250;

    // (Re)builds the strip for the current group: generals before the one saved as chapterStatus are shown
    // killed, the rest grey. Returns the strip for the fight layer to add.
    std::shared_ptr<BossAvatarLayer> setBossAvatar(int chapterStatus);
    // Sets one general's avatar; nothing when the general has none.
    void showBossAvatar(int soldierId, BossStatus status);
    // Shows the lottery multiple on the general's avatar; nothing when the general has none.
    void showBossMultiple(int soldierId);
    // The strip rises, the first avatar starts its countdown and the others turn grey, and the strip comes
    // down.
    void resetBossStatus();
    // Forgets every avatar and the strip.
    void removeAll();
    // Pause and resume every registered avatar's countdown.
    void pause();
    void resume();
    // Shows or hides the whole strip.
    void setAvatarVisible(bool visible);

    // The strip, or null.
    BossAvatarLayer* getStrip() const { return strip_.lock().get(); }
    // The avatar of a general, or null.
    BossAvatar* getAvatar(int soldierId) const;

  private:
    std::weak_ptr<BossAvatarLayer> strip_;
    // Registration order matters to the reset: the first registered general is the next awaited.
    std::vector<std::pair<std::string, std::weak_ptr<BossAvatar>>> registry_;
};
