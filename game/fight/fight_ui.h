// The heads-up display of a fight: the gold with its rolling counter and gauge, the title bar with the
// integral, the treasure bowl with its fill and count, the online-reward chest, the fold-out settings bar,
// and the joystick layer. It follows "noticeUpdateMoney", "noticeUpdateIntegral" and "noticeUpdatePot", opens
// the level-up pop-up when the title level rises, and hides parts of itself during the tutorial. Its origin
// is the centre of the screen.
#pragma once

#include <memory>

#include "engine/core/layer.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "game/fight/joy_stick_layer.h"
#include "game/fight/online_reward.h"
#include "game/fight/set_bar.h"
#include "game/ui/common_title_bar.h"
#include "game/ui/text_style.h"

class FightUI : public engine::Layer {
  public:
    // The gold at which the gold gauge is full.
    static constexpr int kFullGold = 9999;
    static constexpr const char* kExpTip = "升级能开启高倍场景和连招(连招越多，消耗越大，得到的奖励也越高)";
    static constexpr const char* kPotTip = "聚宝盆存满时，击杀本场景所有将领就能得到奖励";
    static constexpr engine::Color3B kPotShortColour = TextStyle::kWarningRed;
    static constexpr engine::Color3B kPotNearColour = TextStyle::kReadyGreen;
    // The gold counter's colour while it shows a loss, and how long it stays so.
    static constexpr engine::Color3B kLossColour{255, 60, 40};
    static constexpr float kLossSeconds = 0.6f;

    // Loads assets::kFightUiSheet and builds the display.
    static std::shared_ptr<FightUI> create() { return make<FightUI>(); }

    bool initContent() override;
    // Observes the three notifications, refreshes the title and registers the tutorial's gold point.
    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "FightUI"; }

    // The rolling counter's step, then what the tutorial shows.
    void update(float dt) override;

    // "noticeUpdateMoney": the change joins the counter's pending gold; the gauge follows the gold.
    void updateMoney();
    // "noticeUpdateIntegral": redraws the title bar and opens the level-up pop-up on a higher title level.
    void updateIntegral();
    // "noticeUpdatePot": the bowl's fill and count.
    void updatePot();
    // "noticeLoseMoney": gold was taken without a stroke; the counter turns red and shakes, so the loss is
    // seen where the gold is.
    void flinchMoney();
    // One step of the rolling gold counter.
    void showMoneyAnimation();
    void showExpTips();
    void showPotTips();

    // How much the pending gold moves toward 0 in one frame (signed).
    static int moneyStep(int pending);

    CommonTitleBar* getTitleBar() const { return titleBar_.get(); }
    engine::ProgressBar* getGoldGauge() const { return goldGauge_.get(); }
    engine::BitmapLabel* getGoldLabel() const { return goldLabel_.get(); }
    engine::Sprite* getGoldFrame() const { return goldFrame_.get(); }
    engine::ProgressBar* getPotGauge() const { return potGauge_.get(); }
    engine::Label* getPotLabel() const { return potLabel_.get(); }
    engine::Sprite* getPot() const { return pot_.get(); }
    OnlineReward* getOnlineReward() const { return onlineReward_.get(); }
    SetBar* getSetBar() const { return setBar_.get(); }
    JoyStickLayer* getJoyStickLayer() const { return joyStick_.get(); }
    int getShownGold() const { return baseline_ - pending_; }
    int getPendingGold() const { return pending_; }

  private:
    void showGold();

    std::shared_ptr<CommonTitleBar> titleBar_;
    engine::ProgressBarPtr goldGauge_;
    engine::BitmapLabelPtr goldLabel_;
    // The gold frame and where it rests, for the counter's shake.
    engine::SpritePtr goldFrame_;
    engine::Vec2 goldFrameHome_;
    engine::ProgressBarPtr potGauge_;
    engine::LabelPtr potLabel_;
    int baseline_ = 0;
    int lastIntegral_ = 0;
    int pending_ = 0;
    std::shared_ptr<OnlineReward> onlineReward_;
    engine::SpritePtr pot_;
    std::shared_ptr<SetBar> setBar_;
    std::shared_ptr<JoyStickLayer> joyStick_;
};
