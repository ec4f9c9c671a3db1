// The keyboard and gamepad stand-ins for the touch controls: arrow keys or WASD (or the pad's left stick)
// point the stick, J or Space (pad A) hold the attack button, K (pad B) holds the skill button. It only keeps
// what is held; the joystick layer applies it to its stick and buttons.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/input_listener.h"

class DesktopControls {
  public:
    // Pad stick deflections below this count as centred (resting sticks drift).
    static constexpr float kPadDeadZone = 0.25f;

    // Takes one key, pad button or pad axis event; key repeats change nothing.
    void handle(const engine::InputEvent& event);
    // Lets go of everything (the window lost focus, or the fight is paused).
    void releaseAll();

    // Where the stick points: a unit vector for keys (diagonals included), the pad's deflection (length at
    // most 1, y up) otherwise, or (0, 0) when nothing points it.
    engine::Vec2 getStickDirection() const;
    bool isAttackHeld() const { return attackKeys_ > 0 || padAttack_; }
    bool isSkillHeld() const { return skillKey_ || padSkill_; }

  private:
    // One bit per held key, so two keys of the same direction (Left and A) release independently.
    unsigned held_ = 0;
    int attackKeys_ = 0;
    bool skillKey_ = false;
    bool padAttack_ = false, padSkill_ = false;
    float padX_ = 0, padY_ = 0;
};
