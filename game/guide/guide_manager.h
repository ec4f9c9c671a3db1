// The first-run tutorial: whether it runs, its current step, the screen points the fight's widgets register
// for the steps, and its overlays (the tip bubble, the pointing finger, the target marker of the move step
// and the "退出引导" button). The steps do not drive themselves: each widget the player must use checks the
// step and calls goToNext. While the tutorial runs the player record keeps its changes in memory only
// (UserData asks it as the TutorialState), and every way out of the tutorial reloads the record. The battle
// rules and the fight's widgets reach it as the FightGuide.
#pragma once

#include <map>
#include <string>

#include "engine/core/geometry.h"
#include "engine/widgets/button.h"
#include "engine/widgets/sprite.h"
#include "game/data/guide_step.h"
#include "game/data/singleton.h"
#include "game/record/tutorial_state.h"
#include "game/rules/fight_guide.h"
#include "game/ui/common_tips.h"

class GuideManager : public Singleton<GuideManager>, public TutorialState, public FightGuide {
  public:
    // Clears the overlay references and installs the manager as the record's tutorial state and the
    // fight's tutorial.
    bool init();
    ~GuideManager() override;

    // On: step 0, and the exit button when a fight is running. Off: drops the overlays, removes the button
    // and, when the fight goes on, closes the settings panel.
    void setIsGuiding(bool guiding) override;
    bool getIsGuiding() const override { return guiding_; }
    GuideStep getCurrentStep() const override { return step_; }

    // Advances one step: the old step's finger and tip go, the new step's appear; step 4 releases the field.
    void goToNext() override;

    // Stores the screen point a step points at (replacing an earlier one).
    void registerPosition(GuideStep step, engine::Vec2 point) override;
    // The stored point, or (0, 0) when none was registered.
    engine::Vec2 getStepPosition(GuideStep step) const;

    // The tip bubble of a step next to its point (nothing for a step without text).
    void showGuideTips(GuideStep step);
    void showCurrentGuideTips() { showGuideTips(step_); }
    void hideGuideTips();
    // The step's tip text, empty for the steps without one.
    static std::string getTipsContent(GuideStep step);
    // Where a bubble of the given size goes: beside the step's point (right of it, or left near the right
    // edge), above it in the lower half of the window and below it in the upper half, inside the window.
    engine::Vec2 getTipsPosition(GuideStep step, engine::Size bubble) const;
    // The room between a step's point and its bubble, above or below it: enough to clear the attack and
    // skill buttons when the point is one of them or the gold counter beside them.
    static constexpr float kTipsGap = 110;
    // Where the fingertip lies in the finger's picture (pointing up and to the left).
    static constexpr engine::Vec2 kFingerTip{0.17f, 0.9f};
    // The share of the window's width beyond which the finger is mirrored.
    static constexpr float kMirrorFingerFrom = 0.7f;

    // The finger pointing at the step's point (nothing for an unregistered step); step 2 also shows the
    // marker.
    void showGuideFinger(GuideStep step);
    void showCurrentGuideFinger() { showGuideFinger(step_); }
    void hideGuideFinger();
    // The animated marker of the place the warrior must reach in step 2.
    void showStepEffect_10002();
    void hideEffect();

    // The "退出引导" button on the running scene.
    void addExitBtn();
    // The exit button: removes the overlays, turns the tutorial off and ends it in the fight.
    void exitGuide();

    CommonTips* getTips() const { return tips_.get(); }
    engine::Sprite* getFinger() const { return finger_.get(); }
    engine::Sprite* getEffect() const { return effect_.get(); }
    engine::Button* getExitButton() const { return exitBtn_.get(); }

    // Where the step-2 marker's rings are centred: (W/2 - 100, 200), the centre of the rectangle the
    // warrior's position must reach. The rings sit 40 % of the frame's height above its foot.
    static constexpr float kEffectOffsetX = 100, kEffectY = 200, kEffectRingHeight = 0.4f;

  private:
    friend class Singleton<GuideManager>;
    GuideManager() = default;
    // Puts an overlay on the running scene's layer unless it is there already.
    static void attach(const engine::NodePtr& node, int layer);

    bool guiding_ = false;
    GuideStep step_ = GuideStep_begin;
    std::map<GuideStep, engine::Vec2> positions_;
    std::shared_ptr<CommonTips> tips_;
    engine::SpritePtr finger_;
    engine::ButtonPtr exitBtn_;
    engine::SpritePtr effect_;
};
