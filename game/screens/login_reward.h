// The daily login reward panel: seven day tiles of one reward week over a dimmed window and the one button
// that takes today's gold. It claims every touch while it is up and has no other way out. The amount is
// fixed when the panel is built. Taking it stamps the time (the reference of warrior selection's clock
// check) and moves the week on; Saturday's receipt ends the week.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/layer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/screens/login_reward_single_reward.h"

class LoginReward : public engine::ColorLayer {
  public:
    static std::shared_ptr<LoginReward> create() { return make<LoginReward>(); }
    LoginReward() : engine::ColorLayer({0, 0, 0, 122}) {}

    // A modal layer: priority-0 targeted touches, swallowed.
    bool init() override;
    // Background, title, button and the seven tiles; fixes today's amount.
    bool initContent() override;
    // Claims every touch.
    bool onTouchBegan(engine::Touch* t) override;
    // Unregisters and removes the children.
    void onExit() override;
    const char* typeName() const override { return "LoginReward"; }

    // The button: closes the panel, pays the amount, stamps the time and moves the week on.
    void receiveReward();

    // Today's reward day: the week's receipts so far + 1, or 1 past the seventh.
    static int getTodayRewardDay();
    int getAmount() const { return amount_; }
    engine::Button* getButton() const { return button_.get(); }
    const std::vector<std::shared_ptr<LoginRewardSingleReward>>& getTiles() const { return tiles_; }

    static constexpr const char* kSheet = assets::kLoginRewardSheet.plist;
    static constexpr int kSaturday = 6;

  private:
    int amount_ = 0;
    engine::ButtonPtr button_;
    std::vector<std::shared_ptr<LoginRewardSingleReward>> tiles_;
};
