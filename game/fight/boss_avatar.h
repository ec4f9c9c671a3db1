// One general's portrait on the avatar strip: in colour with a running countdown while the general is
// awaited, grey when it escaped or is still to come, grey with the kill mark once killed. When the countdown
// runs out the general enters the field, and the countdown label shows the lottery's multiple instead.
#pragma once

#include <memory>
#include <string>

#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/rules/boss_status.h"

class BossAvatar : public engine::Sprite {
  public:
    // A general waits this long, in seconds, once its countdown starts.
    static constexpr int kCountdownSeconds = 300;
    // The countdown turns green at this many seconds left.
    static constexpr int kGreenSeconds = 10;
    static constexpr const char* kTip = "倒计时结束时将会出现将领";

    // The portrait of the general model modelId (colour picture, countdown hidden).
    static std::shared_ptr<BossAvatar> create(int modelId);
    explicit BossAvatar(int modelId);

    bool initContent() override;
    const char* typeName() const override { return "BossAvatar"; }

    // Normal starts the countdown from 05:00; any other status stops it and greys the picture.
    void setStatus(BossStatus status);
    // One second of the countdown; after 00:01 the general enters the field.
    void updateTime();
    // Shows the lottery's current multiple in yellow on the countdown label.
    void updateMultiple();
    // The tip about the countdown, next to the avatar.
    void showTips();

    int getModelId() const { return modelId_; }
    int getRemaining() const { return remaining_; }
    bool isColour() const { return colour_; }
    engine::BitmapLabel* getKillMark() const { return killMark_.get(); }
    engine::Label* getCountdownLabel() const { return countdown_.get(); }

  private:
    // Shows the colour or the grey portrait.
    void setPicture(bool colour);
    std::string picturePath(bool colour) const;

    int modelId_;
    int remaining_ = kCountdownSeconds;
    bool colour_ = true;
    engine::BitmapLabelPtr killMark_;
    engine::LabelPtr countdown_;
    engine::SpritePtr ring_;
};
