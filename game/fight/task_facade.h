// The daily kill tasks of a fight: some time after the fight starts a task is offered (a panel asking for a
// number of kills of one soldier kind before a countdown ends), kills of that kind are counted, and when a
// task ends the next offer is armed. Each day allows a fixed number of finished tasks.
#pragma once

#include <memory>

#include "game/data/singleton.h"
#include "game/fight/task.h"

class TaskFacade : public Singleton<TaskFacade> {
  public:
    bool init();

    // Arms the next offer, unless today's tasks are used up (the day's count resets on a new day).
    void startTask();
    // The offer timer: picks a task of the current battlefield and shows its panel.
    void taskHandler();
    // A task ended (finished or timed out): forget it and arm the next offer.
    void endTask();
    // A soldier fell; counts it when it is the running task's target.
    void addFinishNum(int soldierId);
    // Removes the panel from the scene (the tutorial starts).
    void closeTask();
    // Cancels the offer timer and the panel's countdown (the fight ends or the tutorial starts).
    void cancelTimers();
    // Pause and resume the offer timer and the panel's countdown with the fight.
    void pause();
    void resume();

    int getCurrentFinishNum() const { return finishNum_; }
    // The panel of the current task while it is on stage, or null.
    Task* getTask() const { return task_.lock().get(); }
    // Forgets the panel; called by the panel when it leaves the stage.
    void forgetTask(const Task* task);

    bool isActive() const { return active_; }
    int getTaskId() const { return taskId_; }
    int getTargetId() const { return targetId_; }
    int getTargetCount() const { return targetCount_; }

    // Where the panel's top-left corner sits in the window.
    static constexpr float kPanelX = 30;
    static constexpr float kPanelY = 490;

  private:
    bool active_ = false;
    int taskId_ = 0;
    int targetId_ = 0;
    int targetCount_ = 0;
    int finishNum_ = 0;
    std::weak_ptr<Task> task_;
};
