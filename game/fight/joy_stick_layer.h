// The fight's input layer: the virtual joystick at the lower left, the attack button at the lower right and
// the skill button beside it with its anger gauge. Every frame it condenses the controls into one command and
// posts its state name as the payload of the joystick status notification, which the warrior acts on. The
// buttons are enabled from the anger and the tutorial's step. On the desktop the keyboard and a gamepad work
// the same controls: the stick as if dragged fully in the pointed direction, the buttons as if held.
// Positions are relative to the screen centre (the HUD's origin).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/layer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "game/data/joy_stick_command.h"
#include "game/fight/desktop_controls.h"
#include "game/fight/virtual_joystick.h"
#include "game/fight/virtual_joystick_skin.h"

class JoyStickLayer : public engine::Layer {
  public:
    // The multiplier of the stick velocity that the state is computed from.
    static constexpr float kStickScale = 50;
    static constexpr const char* kSkillTip = "击杀技能兵能获得怒气，怒气存满时，点击这里就可以释放技能";
    // The anger gauge's tint while the skill charges: the lit face it uncovers stays dim until the skill is
    // ready, when the gauge shows it in full colour and the halo pulses around the button.
    static constexpr engine::Color3B kChargingTint{120, 130, 160};
    static constexpr engine::Color3B kReadyTint{255, 255, 255};

    // Loads assets::kJoyStickSheet and builds the controls.
    static std::shared_ptr<JoyStickLayer> create() { return make<JoyStickLayer>(); }

    bool initContent() override;
    // Registers the tutorial's screen points of the stick, the attack and the skill button.
    void onEnter() override;
    const char* typeName() const override { return "JoyStickLayer"; }

    // Anger gauge, button gating, desktop controls, then the state notification.
    void update(float dt) override;
    // Keyboard and gamepad events for the desktop controls.
    void onInput(const engine::InputEvent& event) override;
    // Tap on the anger gauge: explains the skill while its button is disabled.
    void skillTips();

    // The command for a stick vector's angle in degrees (0 ≤ a < 360).
    static JoyStickCommand commandForAngle(double degrees);
    // The places of the stick, the attack and the skill button for a window width.
    static engine::Vec2 skinPosition(int windowWidth);
    static engine::Vec2 attackPosition(int windowWidth);
    static engine::Vec2 skillPosition(int windowWidth);

    VirtualJoystick* getJoystick() const { return joystick_.get(); }
    VirtualJoystickSkin* getSkin() const { return skin_.get(); }
    engine::Button* getAttackButton() const { return attackButton_.get(); }
    engine::Button* getSkillButton() const { return skillButton_.get(); }
    engine::ProgressBar* getAngerGauge() const { return angerGauge_.get(); }
    // The pulsing halo behind the skill button, shown only while the skill is ready.
    engine::Sprite* getSkillHalo() const { return skillHalo_.get(); }
    engine::Vec2 getLastStickVector() const { return lastStick_; }

  private:
    bool initJoyStickLayer();
    void updateAnger();
    void updateGating();
    // The gauge's tint and the halo from whether the skill button is enabled.
    void showSkillReadiness();
    // Applies the held keys and pad to the stick and the buttons (nothing while the fight is paused).
    void applyDesktopControls();
    // The command of this frame, or nothing when nothing is to be posted.
    std::optional<JoyStickCommand> currentCommand();

    std::shared_ptr<VirtualJoystick> joystick_;
    engine::ButtonPtr attackButton_, skillButton_;
    std::shared_ptr<VirtualJoystickSkin> skin_;
    engine::Vec2 lastStick_;
    engine::ProgressBarPtr angerGauge_;
    engine::SpritePtr skillHalo_;

    DesktopControls controls_;
    // Whether the keys or pad currently point the stick or hold a button.
    bool keysMoveStick_ = false, keysHoldAttack_ = false, keysHoldSkill_ = false;
};
