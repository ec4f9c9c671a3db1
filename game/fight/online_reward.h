// The online-reward chest in the fight HUD's upper left corner. A fixed number of times per calendar day the
// player may claim a fixed amount of gold, each claim only after a fixed wait since the previous one (the
// first claim ever needs no wait). A bar shows today's claims with separator marks; the label reads a green
// "领取奖励", a red countdown or a red "今日已领取". The counters live in the player record.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "game/ui/text_style.h"

class OnlineReward : public engine::Node {
  public:
    static constexpr const char* kClaimText = "领取奖励";
    static constexpr const char* kDoneText = "今日已领取";
    static constexpr const char* kWaitTip = "倒计时结束后可领取奖励";
    static constexpr engine::Color3B kGreen = TextStyle::kReadyGreen;
    static constexpr engine::Color3B kRed = TextStyle::kWarningRed;
    // While a claim waits the chest swells and settles, so a ready reward is not left unnoticed.
    static constexpr float kPulseScale = 1.1f, kPulseSeconds = 0.6f;
    static constexpr int kPulseTag = 0x5E11;
    // How far below the label the tutorial's finger points: its art reaches that far above its tip.
    static constexpr float kFingerClearance = 14;
    // Where the claimed reward's coin starts, from the chest's right edge (x) and centre (y): the "+n",
    // right-aligned there, stands beside the chest at its height (the coin starts 30 lower).
    static constexpr engine::Vec2 kRewardLabelPlace{120, 30};
    // How far under the chest's top the "+n" stops rising: the chest's top is level with the title bar's
    // lower edge, where the title's rim ends.
    static constexpr float kRewardLabelHeadroom = 10;

    // Builds the chest, shows the current state and refreshes it every second.
    static std::shared_ptr<OnlineReward> create() { return make<OnlineReward>(); }

    bool initContent() override;
    // Registers the tutorial's screen point of the label.
    void onEnter() override;
    const char* typeName() const override { return "OnlineReward"; }

    // Resets today's claims on a new day, then shows whether a claim is possible or how long it is to wait.
    void updateTime();
    // Tap on the chest: claims the gold when ready, otherwise explains the wait.
    void receiveHandler();

    bool isReady() const { return ready_; }
    // Whether the chest is pulsing to invite a claim.
    bool isInviting() const { return inviting_; }
    engine::Sprite* getFrame() const { return frame_.get(); }
    engine::ProgressBar* getClaimsBar() const { return bar_.get(); }
    engine::Label* getLabel() const { return label_.get(); }
    int getClaimsPerDay() const { return claimsPerDay_; }
    int getReward() const { return reward_; }
    int getWait() const { return wait_; }

  private:
    // The bar at today's claims out of the claims per day.
    void updateBar();
    void showLabel(const char* text, engine::Color3B colour);
    void setInviting(bool on);

    engine::ProgressBarPtr bar_;
    engine::LabelPtr label_;
    bool ready_ = false;
    bool inviting_ = false;
    int claimsPerDay_ = 0;
    int reward_ = 0;
    int wait_ = 0;
    engine::SpritePtr frame_;
};
