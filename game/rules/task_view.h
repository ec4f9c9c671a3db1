// The daily kill tasks as the battle rules and the soldier manager drive them: arming the next offer, the
// timers of the offer and of the running task's panel, the panel itself, and the count of fallen soldiers.
// The fight facade (FightSceneFacade) installs itself; without it the calls do nothing.
#pragma once

#include "game/data/installable.h"

class TaskView : public Installable<TaskView> {
  public:
    virtual ~TaskView() = default;

    // Arms the next offer (the fight starts).
    virtual void startTask() {}
    // Cancels the offer timer and the panel's countdown (the fight ends or the tutorial starts).
    virtual void cancelTaskTimers() {}
    // Removes the panel (the tutorial starts).
    virtual void closeTask() {}
    // Pause and resume those timers with the fight.
    virtual void pauseTask() {}
    virtual void resumeTask() {}
    // A soldier fell.
    virtual void addFinishNum(int soldierId) { (void)soldierId; }
};
