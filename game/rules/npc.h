// One soldier or general on the battlefield: walks its lane across the map, idles now and then, strikes back
// or attacks the warrior, flinches or dies when the battle rules say so, and when it dies is thrown aside and
// reports itself to the soldier manager. It carries no hit points; every timed step is an action on the node
// or its body sprite, or a one-shot timer targeted at the node.
#pragma once

#include <array>
#include <memory>

#include "engine/core/animation.h"
#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "game/rules/role_direction.h"
#include "game/rules/role_status.h"
#include "game/rules/troops_type.h"

namespace engine {
class Sprite;
}

class NPC : public engine::Node {
  public:
    // Field edges (soldier-layer x) the soldier walks toward; the manager removes it past ±720.
    static constexpr float kWalkEndX = 740;

    // A soldier of the soldier table's id; a speed of 0 takes the record's "moveSpeed". Null on failure.
    static std::shared_ptr<NPC> create(int id, RoleDirection direction, int speed, bool general,
                                       TroopsType group);

    NPC(int id, RoleDirection direction, int speed, bool general, TroopsType group);
    bool init() override;
    // Starts walking and, for an idler of the random stream, arms its first stand.
    void onEnter() override;
    const char* typeName() const override { return "NPC"; }

    // --- Walking and idling ------------------------------------------------------------------------
    // Walks on unless already walking.
    void playWalk();
    // Stands idle for 3 to 5 s, unless already standing.
    void playStand();
    // End of a stand: maybe arm the next one, then walk on.
    void standComplete();
    // Restarts the walk animation and movement without changing the status.
    void playWalkAnimate(bool changeLane);
    // Moves toward the far edge at the effective speed, snapping to a lane (and, with changeLane, to the
    // next).
    void startMove(bool changeLane);
    void stopMove();
    // Hurries off the field at four times the speed.
    void acceleratedMove();

    // --- Being struck ------------------------------------------------------------------------------
    // Flinches, and dies afterwards when dies is true. Ignored once dead.
    void playHurt(bool dies);
    // After the flinch: die, hold still while frozen, strike back, change pace or walk on.
    void hurtComplete();
    // Slower (hasten false) or faster with a lane change (hasten true), for 2 to 3 s.
    void runAway(bool hasten);
    void runAwayComplete();
    void playDie();
    // Leaves the scene 5 s after the die animation.
    void dieComplete();
    void playBlood();

    // --- Attacking ---------------------------------------------------------------------------------
    // The active attack, asked for by the soldier manager when the warrior is in reach.
    void playAttack();
    // The blow of the active attack, at half its animation.
    void startAttack();
    void attackComplete();
    // The 2-second rest after an active attack ends.
    void setAttackableHandler();
    // The counter-attack after a flinch; its blow lands 0.3 s after the start.
    void playAttackBack();
    void startAttackBack();
    void attackBackComplete();

    // --- Freezing ----------------------------------------------------------------------------------
    // Holds the soldier still: status none, actions stopped, timers paused. Ignored once dead.
    void playStop();
    // false releases the timers; true only marks the soldier frozen.
    void setIsStop(bool stop);
    // Stops every action of node and body and cancels every timer.
    void stopAll();

    // A one-pass animation of the status (0.1 s per frame; the walk's delay follows the speed).
    std::shared_ptr<engine::Animate> getAnimate(RoleStatus status);

    // --- Geometry ----------------------------------------------------------------------------------
    // The body's hit box around the position.
    engine::Rect getHurtRect() const;
    // The strike box in front of the soldier.
    engine::Rect getAttackRect() const;
    // The lane of the current y: a lane itself, otherwise the lane above (the top lane above the field).
    float getNpcPositionY() const;
    // The skill row of the truncated y.
    int getRow() const;

    // --- Accessors ---------------------------------------------------------------------------------
    int getNpcId() const { return id_; }
    bool getNpcIsDead() const { return dead_; }
    bool getNpcIsBoss() const { return general_; }
    bool getNpcIsFrozen() const { return frozen_; }
    int getNpcAnger() const { return anger_; }
    int getNpcIntegral() const { return integral_; }
    // The soldier's gold value; a general's includes the current lottery multiple.
    int getNpcMoney() const;
    int getNpcAttackType() const { return attackType_; }
    TroopsType getNpcTroopsType() const { return group_; }
    int getNpcAttackPenalty() const { return attackPenalty_; }
    RoleStatus getNpcStatus() const { return status_; }
    void setNpcStatus(RoleStatus s) { status_ = s; }
    RoleDirection getCurrentDirection() const { return direction_; }
    engine::Sprite* getSprite() const { return sprite_.get(); }
    int getSkillId() const { return skillId_; }
    bool isAccelerated() const { return accelerated_; }
    int getSpeedMode() const { return speedMode_; }
    bool isAttackable() const { return attackable_; }

  private:
    int id_;
    bool dead_ = false;
    bool general_;
    int speed_;
    TroopsType group_;
    RoleStatus status_ = RoleStatus::none;
    RoleDirection direction_;
    std::shared_ptr<engine::Sprite> sprite_;
    bool frozen_ = false;
    engine::Size hurtSize_;
    int skillId_ = 0;
    int money_ = 0;
    int integral_ = 0;
    int anger_ = 0;
    bool accelerated_ = false;
    float standProbability_ = 0;
    int speedMode_ = 0;  // 0 normal, 1 slowed, 2 hastened
    int attackType_ = 0;
    bool attackable_ = true;
    int attackPenalty_ = 0;
    // Read once from the model: the strike box, asked for at every reach check.
    engine::Size attackSize_;
    int modelId_ = 0;
    // The frames of each status and of the blood splash, probed on first use: a soldier's art does not change
    // while it lives, and every flinch and walk start would otherwise probe the frame cache again.
    std::array<std::shared_ptr<engine::Animation>, 15> animations_;
    std::shared_ptr<engine::Animation> blood_;
};

using NPCPtr = std::shared_ptr<NPC>;
