// One of the lottery wheel's chaser lights: a small sprite that is either on or off.
#pragma once

#include <memory>

#include "engine/widgets/sprite.h"

class BossLotteryLight : public engine::Sprite {
  public:
    // A light, off (needs assets::kBossLotterySheet in the frame cache).
    static std::shared_ptr<BossLotteryLight> create();
    BossLotteryLight() : Sprite(nullptr) {}

    bool initContent() override;
    const char* typeName() const override { return "BossLotteryLight"; }

    void setLight(bool on);
    bool isLight() const { return on_; }

  private:
    bool on_ = false;
};
