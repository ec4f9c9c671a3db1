// The player's warrior: turns the joystick layer's per-frame state into movement in eight directions, chained
// strikes and the skill release. Each strike's gold, hit and victims are decided by the battle rules when the
// strike lands; the warrior supplies the timing, the chain level (the stake multiple) and its strike box.
#pragma once

#include <memory>
#include <string>

#include "engine/core/animation.h"
#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "game/data/joy_stick_command.h"
#include "game/rules/role_direction.h"
#include "game/rules/role_status.h"

namespace engine {
class Sprite;
}

class BaseRole : public engine::Node {
  public:
    // The warrior stays within these rows of the map.
    static constexpr float kMinY = -280;
    static constexpr float kMaxY = 20;
    // Both components of a diagonal step are scaled by this.
    static constexpr float kDiagonalFactor = 0.6f;

    // The warrior of the role table's id, standing; null on failure.
    static std::shared_ptr<BaseRole> create(int roleId);

    explicit BaseRole(int roleId) : roleId_(roleId) {}
    bool init() override;
    // Listens to the joystick status notification while on stage.
    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "BaseRole"; }

    // One posted joystick state name; a name that is no command is ignored.
    void joyStickHandler(const std::string& state);
    // One joystick command: a move, a strike, the skill or the rest.
    void joyStickHandler(JoyStickCommand command);
    // Moves by offset, turning to face it and sliding along the borders.
    void setRolePosition(engine::Vec2 offset);
    void playRun();
    void playStand();
    // Starts the first strike of a chain, or the next one in the last 0.1 s of the current strike.
    void playAttack();
    // The strike lands: the battle rules resolve it at the current chain level.
    void startAttack();
    void attackComplete();
    // Opens the window for the next strike of the chain, unless the chain is complete.
    void allowNextAttack();
    void playSkill();
    // The skill's effect is released.
    void startSkill();
    void skillComplete();
    // An effect animation over the warrior (attack or skill effect).
    void playEffect(RoleStatus status);
    // Drops a strike or skill that has not landed yet and stands (the tutorial's end: nothing of the
    // practice lands in the real fight).
    void cancelStrike();
    // A soldier's blow: costs gold × the battlefield rate and cancels a strike that has not landed yet.
    void playHurt(int gold);
    void hurtComplete();
    // A one-pass animation of the status at frameDelay seconds per frame.
    std::shared_ptr<engine::Animate> getAnimate(RoleStatus status, float frameDelay);

    RoleDirection getRoleDirection() const { return direction_; }
    engine::Rect getAttackRect() const;
    engine::Rect getHurtRect() const;
    int getRoleId() const { return roleId_; }
    int getSkillId() const;
    // The anger the warrior's skill consumes.
    int getSkillCost() const;
    // The skill row of the truncated y.
    int getRow() const;
    bool isAttacking() const;
    // The chain level (1 … 5) while striking, else 0.
    int getAttackMultiple() const;

    RoleStatus getStatus() const { return status_; }
    float getHorizontalSpeed() const { return hSpeed_; }
    float getVerticalSpeed() const { return vSpeed_; }
    float getAttackFrameDelay() const { return attackFrameDelay_; }
    engine::Sprite* getSprite() const { return sprite_.get(); }

  private:
    // Turns the body toward the direction.
    void face(RoleDirection direction);

    int roleId_;
    float hSpeed_ = 0;
    float vSpeed_ = 0;
    float attackFrameDelay_ = 0.1f;
    float diagonal_ = kDiagonalFactor;
    RoleStatus status_ = RoleStatus::none;
    RoleDirection direction_ = RoleDirection::right;
    std::shared_ptr<engine::Sprite> sprite_;
    bool chainAllowed_ = false;
    int chainLength_ = 1;
    int strikeMultiple_ = 1;  // the multiple of the strike under way, charged when it lands
    // Read once from the model: the hit box and the strike box.
    engine::Size hurtSize_;
    engine::Size attackSize_;
};
