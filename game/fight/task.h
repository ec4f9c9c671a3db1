// The daily task panel: a plate at the top left of the fight that asks for a number of kills of one soldier
// kind before its countdown ends. It shows the soldier, the progress, the reward and the countdown; a touch
// on the plate folds it away and the toggle button brings it back. When the task is finished or has timed
// out, the plate turns, shows how many tasks are left today and shrinks away; a finished task pays its reward
// then.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/ui/text_style.h"

class Task : public engine::Node {
  public:
    enum State { running = 0, finished = 1, timedOut = 2 };

    static std::shared_ptr<Task> create(int taskId) { return make<Task>(taskId); }
    explicit Task(int taskId) : taskId_(taskId) {}

    bool initContent() override;
    // Observes "noticeUpdateTask" while on stage.
    void onEnter() override;
    // Stops observing and tells the task facade the panel is gone.
    void onExit() override;
    const char* typeName() const override { return "Task"; }

    // The toggle button: folds the plate away or brings it back, while the task runs.
    void btnHandler();
    // A touch on the plate folds it away, while the task runs.
    void hideHandler();
    // One second of the countdown; at zero the task has timed out.
    void updateTime();
    // The kill count changed; reaching the target finishes the task.
    void updateInfo();
    // The finished task: the progress turns green, the soldier becomes a coin, the plate turns; counted
    // today.
    void showReward();
    // The closing step: how many tasks are left today, the reward paid for a finished task, then away.
    void showTimes();
    // Shrinks the panel away and removes it.
    void removeHandler();

    int getTaskId() const { return taskId_; }
    State getState() const { return state_; }
    bool isShown() const { return shown_; }
    int getRemaining() const { return remaining_; }
    int getReward() const { return reward_; }
    engine::Sprite* getBackground() const { return bg_.get(); }
    engine::Button* getToggleButton() const { return toggle_.get(); }
    engine::BitmapLabel* getProgressLabel() const { return progress_.get(); }
    engine::BitmapLabel* getCountdownLabel() const { return countdown_.get(); }
    engine::Label* getTimesLabel() const { return times_.get(); }
    engine::Sprite* getPicture() const { return picture_.get(); }

    // Colours of the countdown, the finished progress and the remaining-today label.
    static constexpr engine::Color3B kCountdownColour = TextStyle::kWarningRed;
    static constexpr engine::Color3B kFinishedColour = TextStyle::kReadyGreen;
    static constexpr engine::Color3B kTimesColour{132, 188, 255};
    // The target soldier's picture: large enough to tell which soldier the task is about at a glance.
    static constexpr float kPictureScale = 0.8f;

  private:
    // Attaches the plate again when it is folded away.
    void showBackground();
    void hideBackground();
    void setCountdownText();

    int taskId_;
    engine::SpritePtr bg_;
    bool shown_ = false;
    int type_ = 0;
    int targetId_ = 0;
    int targetCount_ = 0;
    int remaining_ = 0;
    int reward_ = 0;
    State state_ = running;
    engine::BitmapLabelPtr typeLabel_;
    engine::SpritePtr picture_;
    engine::BitmapLabelPtr progress_;
    engine::BitmapLabelPtr rewardLabel_;
    engine::SpritePtr coin_;
    engine::BitmapLabelPtr countdown_;
    engine::Vec2 countdownPlace_;
    engine::LabelPtr times_;
    engine::ButtonPtr toggle_;
};
