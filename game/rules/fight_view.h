// The running fight as the battle rules and the actors see it: the fight layer (whose timers a pause stops),
// the warrior, the map node soldiers are added to, and what the fight shows of a strike, a fall, a blow or a
// skill: coins, losses, the big-win and treasure-bowl pop-ups, the chain read-out, banners and effects. The
// fight facade (FightSceneFacade) installs itself; without it there is no layer and no warrior and nothing is
// shown, so the rules run the same without a screen.
#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "game/data/installable.h"

class BaseRole;
class NPC;

class FightView : public Installable<FightView> {
  public:
    virtual ~FightView() = default;

    // The fight layer and the warrior; null outside a fight.
    virtual engine::Node* getFightScene() const { return nullptr; }
    virtual BaseRole* getRole() const { return nullptr; }
    // Puts a new soldier on the map.
    virtual void addNpcToScene(const std::shared_ptr<NPC>& npc) { (void)npc; }

    // A skill's hit effect and name banner, and the anger particle of a fallen soldier.
    virtual void showSkillHit(int skillId) { (void)skillId; }
    virtual void showAngerEffect(NPC* npc) { (void)npc; }

    // A fallen soldier's coins (point in map coordinates), the red loss label by the gold counter, and the
    // gold a blow knocks out of the warrior (point in map coordinates).
    virtual void showMoney(engine::Vec2 point, int amount) {
        (void)point;
        (void)amount;
    }
    virtual void createReduceMoney(int amount) { (void)amount; }
    virtual void showLossAt(engine::Vec2 point, int amount) {
        (void)point;
        (void)amount;
    }

    // The big-win pop-up, the treasure bowl's payout pop-up, and the chain read-out after a strike that
    // reached soldiers.
    virtual void showGainGold(int gold) { (void)gold; }
    virtual void showGoldPot() {}
    virtual void showCombo(int multiple) { (void)multiple; }

    // A banner sliding across the screen: position, seconds shown, background image, font, text, text offset.
    virtual void showNotice(engine::Vec2 position, float delay, const std::string& background,
                            const std::string& font, const std::string& text, engine::Vec2 textOffset) {
        (void)position;
        (void)delay;
        (void)background;
        (void)font;
        (void)text;
        (void)textOffset;
    }
};
