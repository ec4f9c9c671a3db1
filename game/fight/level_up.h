// The title level-up pop-up: pays the new level's upgrade reward at once, shows it with a coin, pops in at
// the window centre and goes; when it leaves it announces the battlefield the new level opens, if there is
// one.
#pragma once

#include <memory>

#include "engine/core/layer.h"

class LevelUp : public engine::Layer {
  public:
    static std::shared_ptr<LevelUp> create(int level) { return make<LevelUp>(level); }
    explicit LevelUp(int level) : level_(level) {}

    // Builds the plate and pays the reward.
    bool initContent() override;
    // Moves to the window centre and runs the pop-in, hold and remove animation.
    void onEnter() override;
    // Opens the new-battlefield pop-up for the first battlefield that needs the player's title level.
    void onExit() override;
    const char* typeName() const override { return "LevelUp"; }

    int getLevel() const { return level_; }
    int getReward() const { return reward_; }

  private:
    int level_;
    int reward_ = 0;
};
