// The title level-up pop-up: pays the new level's upgrade reward at once, shows it with a coin as gold, names
// the new title and its level, pops in at the window centre and goes; when it leaves it announces the
// battlefield the new level opens, if there is one.
#pragma once

#include <memory>

#include "engine/core/layer.h"
#include "engine/widgets/label.h"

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
    // The line naming the new title, "新爵位：%s  Lv%d".
    engine::Label* getTitleLine() const { return titleLine_.get(); }

    static constexpr const char* kTitleLineFormat = "新爵位：%s  Lv%d";
    static constexpr const char* kGoldUnit = "元宝";

  private:
    int level_;
    int reward_ = 0;
    engine::LabelPtr titleLine_;
};
