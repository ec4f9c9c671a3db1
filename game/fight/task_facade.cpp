// Daily task scheduling and kill counting.
#include "game/fight/task_facade.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/notification_center.h"
#include "game/data/notification_names.h"
#include "game/data/system_config_rule.h"
#include "game/data/task_rule.h"
#include "game/record/time_manager.h"
#include "game/record/user_data.h"
#include "game/rules/animate_manager.h"
#include "game/ui/scene_manager.h"

using namespace engine;

namespace {
// Cycles between a waiting offer and a running task. startTask arms a one-shot timer, taskHandler
// turns it into a task with a panel, and endTask, called by the panel, goes back to startTask
// until the daily limit is reached. Kills enter through addFinishNum, which posts a notification
// that makes the panel read the count back. The scene holds the panel and this object only a weak
// reference, so calls on the panel first check that it still exists.
const char* const kOfferTimer = "taskHandler";
Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
}  // namespace

bool TaskFacade::init() {
    active_ = false;
    taskId_ = targetId_ = targetCount_ = finishNum_ = 0;
    task_.reset();
    return true;
}

void TaskFacade::startTask() {
    UserData* user = UserData::getInstance();
    TimeManager* time = TimeManager::getInstance();
    // The reset precedes the limit check below, so a count used up yesterday does not block
    // today's first offer.
    if (time->isLaterDay(user->getReceiveTaskTime(), time->getSystemTimeM())) {
        user->setTaskCount(0);
        ENGINE_LOG("任务第二天，次数置0");
    }
    const int count = user->getTaskCount();
    ENGINE_LOG("次数:%d", count);
    SystemConfigRule* config = SystemConfigRule::getInstance();
    if (count >= config->getTaskCount()) {
        ENGINE_LOG("次数不够");
        return;
    }
    // The flag selects the delay for a day on which no task has been finished yet.
    scheduler()->scheduleOnce(this, kOfferTimer, static_cast<float>(config->getTaskTime(count == 0)),
                              [this](float) { taskHandler(); });
}

void TaskFacade::taskHandler() {
    scheduler()->unschedule(this, kOfferTimer);
    TaskRule* rule = TaskRule::getInstance();
    const int id = rule->getRandomTaskId(UserData::getInstance()->getCurrentSceneId());
    const std::vector<int> condition = rule->getTaskCondition(id);
    // A battlefield without a usable task offers none; there is nothing the player could finish.
    if (id == 0 || condition.size() < 2 || condition[1] < 1) {
        ENGINE_LOG("TaskFacade: no task to offer for battlefield %d",
                   UserData::getInstance()->getCurrentSceneId());
        return;
    }
    taskId_ = id;
    // Count and target are set before the panel is created, so kills left from the previous task
    // don't carry over.
    finishNum_ = 0;
    targetId_ = condition[0];
    targetCount_ = condition[1];
    active_ = true;

    auto panel = Task::create(id);
    task_ = panel;
    SceneManager::getInstance()->addToCurrentScene(panel, Child_panel);
    AnimateManager::getInstance()->showAnimate(panel.get());
    panel->setPosition(kPanelX, kPanelY);
}

// The active_ check makes a repeated call harmless: only the first one arms an offer. The id and
// counts stay readable until the next task replaces them.
void TaskFacade::endTask() {
    if (!active_) return;
    active_ = false;
    startTask();
}

void TaskFacade::addFinishNum(int soldierId) {
    if (!active_ || soldierId != targetId_) return;
    // Raised before the post, since the panel fetches the number when notified.
    finishNum_ += 1;
    NotificationCenter::getInstance()->post(notification::kUpdateTask);
}

void TaskFacade::closeTask() {
    // The locked pointer keeps the panel alive while its onExit runs and calls forgetTask.
    if (auto panel = task_.lock()) panel->removeFromParent();
}

void TaskFacade::cancelTimers() {
    scheduler()->unscheduleAll(this);
    if (auto panel = task_.lock()) panel->unscheduleAllTimers();
}

// The offer timer belongs to this object and the countdown to the panel, so both targets have to
// be paused.
void TaskFacade::pause() {
    scheduler()->pauseTarget(this);
    if (auto panel = task_.lock()) scheduler()->pauseTarget(panel.get());
}

void TaskFacade::resume() {
    scheduler()->resumeTarget(this);
    if (auto panel = task_.lock()) scheduler()->resumeTarget(panel.get());
}

void TaskFacade::forgetTask(const Task* task) {
    // An ended panel can still be closing when a newer one is registered; comparing pointers keeps
    // its exit from clearing the newer reference.
    if (task_.lock().get() == task) task_.reset();
}
