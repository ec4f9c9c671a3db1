// One day's tile of the login reward panel: a frame with a coin pile that grows over the week and the day's
// gold on a plate. Today's tile glows; the tiles of days already taken this week carry a received mark.
#pragma once

#include <memory>
#include <string>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"

class LoginRewardSingleReward : public engine::Sprite {
  public:
    static std::shared_ptr<LoginRewardSingleReward> create(int day) {
        return make<LoginRewardSingleReward>(day);
    }
    explicit LoginRewardSingleReward(int day) : engine::Sprite(nullptr), day_(day) {}

    // Shows the tile frame, then builds the icon, the plate and today's glow or the received mark.
    bool init() override;
    bool initContent() override;
    const char* typeName() const override { return "LoginRewardSingleReward"; }

    int getDay() const { return day_; }
    // The coin pile's frame for the tile's day: one coin on day 1 up to a heap on day 7.
    std::string getMoneyIcon() const;
    engine::Label* getAmountLabel() const { return amount_.get(); }
    // Today's glow, else null.
    engine::Sprite* getEffect() const { return effect_.get(); }
    // The mark of a day already taken, else null.
    engine::Sprite* getReceivedMark() const { return received_.get(); }

    static constexpr const char* kSheet = assets::kLoginRewardSheet.plist;

  private:
    int day_;
    engine::LabelPtr amount_;
    engine::SpritePtr effect_, received_;
};
