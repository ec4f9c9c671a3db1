// The daily task panel.
#include "game/fight/task.h"

#include <cstdio>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/notification_center.h"
#include "engine/resources/sprite_frame_cache.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/data/notification_names.h"
#include "game/data/npc_rule.h"
#include "game/data/string_utils.h"
#include "game/data/system_config_rule.h"
#include "game/data/task_rule.h"
#include "game/fight/money_layer_manager.h"
#include "game/fight/task_facade.h"
#include "game/record/time_manager.h"
#include "game/record/user_data.h"
#include "game/rules/animate_manager.h"
#include "game/rules/role_status.h"
#include "game/ui/button_utils.h"
#include "game/ui/event_manager.h"

using namespace engine;

namespace {
// Builds the kill-task plate from the rule tables and runs it until it closes itself. While state_
// is running, two inputs drive it: a one-second timer into updateTime, and a notification into
// updateInfo, which reads the count from TaskFacade. Whichever ends the task first stops the
// timers and moves state_ on, which also blocks folding. A finished task passes through showReward
// to showTimes, a timed-out one goes there directly, and removeHandler follows.
const char* const kCountdownTimer = "updateTime";

// Two ints of up to 11 characters, the slash and the terminator need at most 24 bytes, so 32
// always suffice.
std::string progressText(int done, int target) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", done, target);
    return text;
}
}  // namespace

bool Task::initContent() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(assets::kTaskSheet.plist);
    frames->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    bg_ = Sprite::createWithSpriteFrameName("task_bg.png");
    const Size size = bg_->getContentSize();
    bg_->setPosition(size.width / 2, -size.height / 2);
    addChild(bg_);
    shown_ = true;
    // showBackground makes this same registration each time it attaches the plate again, so keep
    // the two calls alike.
    EventManager::getInstance()->addEventListener(bg_.get(), [this](Node*) { hideHandler(); }, true, {1, 1},
                                                  {0, 0});

    TaskRule* rule = TaskRule::getInstance();
    type_ = rule->getTaskType(taskId_);
    const std::vector<int> condition = rule->getTaskCondition(taskId_);
    // The condition holds the soldier id, then the number of kills; a missing entry leaves 0.
    targetId_ = condition.size() > 0 ? condition[0] : 0;
    targetCount_ = condition.size() > 1 ? condition[1] : 0;
    remaining_ = rule->getTaskTime(taskId_);
    reward_ = rule->getTaskReward(taskId_);

    typeLabel_ = BitmapLabel::create(type_ == 1 ? "杀" : "", assets::kUiTitleFont);
    typeLabel_->setAnchorPoint({1, 0.5f});
    typeLabel_->setPosition(160, 160);
    bg_->addChild(typeLabel_);

    NPCRule* npcs = NPCRule::getInstance();
    const int walk = static_cast<int>(RoleStatus::walk);
    // The soldier's sheet has to be in the frame cache before the picture is created from its
    // first walking frame.
    frames->addSpriteFramesWithFile(npcs->getNpcImgPath(targetId_) +
                                    npcs->getNpcFrameNameByNpcId(targetId_, walk, false) + ".plist");
    picture_ = Sprite::createWithSpriteFrameName(npcs->getNpcFirstFrameNameByNpcId(targetId_, walk));
    picture_->setAnchorPoint(npcs->getNpcAnchorPoint(targetId_));
    picture_->setScale(kPictureScale);
    picture_->setPosition(85, 85);
    bg_->addChild(picture_);

    progress_ = BitmapLabel::create(progressText(0, targetCount_), assets::kTaskFont);
    progress_->setPosition(size.width / 2, 64);
    bg_->addChild(progress_);
    rewardLabel_ = BitmapLabel::create(std::to_string(reward_), assets::kTaskFont);
    // Anchored at its right edge, so a longer reward grows leftwards and keeps clear of the coin,
    // which starts 10 to the right.
    rewardLabel_->setAnchorPoint({1, 0.5f});
    rewardLabel_->setPosition(size.width / 2, 40);
    bg_->addChild(rewardLabel_);
    coin_ = Sprite::createWithSpriteFrameName("common_money_1.png");
    coin_->setAnchorPoint({0, 0.5f});
    coin_->setScale(0.6f);
    coin_->setPosition(size.width / 2 + 10, 40);
    bg_->addChild(coin_);
    // Kept in a member because showTimes places its label from this point after the countdown
    // label is gone.
    countdownPlace_ = Vec2(size.width / 2, 16);
    countdown_ = BitmapLabel::create("", assets::kTaskFont);
    countdown_->setPosition(countdownPlace_);
    countdown_->setColor(kCountdownColour);
    bg_->addChild(countdown_);
    setCountdownText();

    // A child of the panel rather than of the plate, so it stays on screen to unfold the plate
    // after a fold.
    toggle_ = ButtonUtils::getInstance()->createButton("task_btn.png", Size(65, 65), "", 24, colors::white);
    toggle_->setPosition(10, -10);
    toggle_->addHandler(ControlEvent::TouchUpInside, [this](Control*, ControlEvent) { btnHandler(); });
    addChild(toggle_, 10);

    schedule(kCountdownTimer, 1.0f, [this](float) { updateTime(); });
    state_ = running;
    return true;
}

void Task::onEnter() {
    Node::onEnter();
    NotificationCenter::getInstance()->addObserver(this, notification::kUpdateTask,
                                                   [this](const std::string&) { updateInfo(); });
}

// The observer's lambda holds a raw this, so it must be removed before the panel can go away.
void Task::onExit() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    Node::onExit();
    TaskFacade::getInstance()->forgetTask(this);
}

void Task::showBackground() {
    if (shown_) return;
    addChild(bg_);
    shown_ = true;
    EventManager::getInstance()->addEventListener(bg_.get(), [this](Node*) { hideHandler(); }, true, {1, 1},
                                                  {0, 0});
}

// bg_ still owns the detached plate and its labels, so the countdown and the progress keep
// updating while it is folded.
void Task::hideBackground() {
    if (!shown_) return;
    removeChild(bg_.get(), false);
    shown_ = false;
}

void Task::btnHandler() {
    if (state_ != running) return;
    if (shown_) {
        hideBackground();
    } else {
        showBackground();
    }
}

void Task::hideHandler() {
    if (state_ != running) return;
    hideBackground();
}

void Task::setCountdownText() {
    // Seconds are widened before becoming milliseconds: 90 gives 90000, while from 2147484 seconds
    // on an int product would overflow.
    if (countdown_)
        countdown_->setString(StringUtils::dountDownToString(static_cast<int64_t>(remaining_) * 1000));
}

// The tick that brings 1 down to 0 still shows the zero, then ends the task; a task of 60 seconds
// ends on the 60th tick. No task is counted for the day on this path.
void Task::updateTime() {
    remaining_ -= 1;
    setCountdownText();
    if (remaining_ > 0) return;
    TaskFacade::getInstance()->endTask();
    unscheduleAllTimers();
    state_ = timedOut;
    showTimes();
}

void Task::updateInfo() {
    // A panel that has already ended (or lost its labels) takes no more counts.
    if (state_ != running || !progress_) return;
    const int n = TaskFacade::getInstance()->getCurrentFinishNum();
    progress_->setString(progressText(n, targetCount_));
    // Tests for equality: with a target of 10, a count of 9 only changes the text and 10 finishes
    // the task.
    if (n != targetCount_) return;
    unscheduleAllTimers();
    state_ = finished;
    // Raises today's task count, so it comes before endTask, which arms the next offer subject to
    // the daily limit.
    showReward();
    TaskFacade::getInstance()->endTask();
}

void Task::showReward() {
    showBackground();
    progress_->setColor(kFinishedColour);
    picture_->setDisplayFrame(Sprite::frameOrPlaceholder("common_money_5.png"));
    picture_->setScale(1);
    picture_->setAnchorPoint({0.5f, 0});
    // One second of turning and three of waiting, so showTimes runs about four seconds later; the
    // reward is paid there, not here.
    bg_->runAction(Sequence::create({OrbitCamera::create(1, 1, 0, 0, 360, 0, 0), DelayTime::create(3),
                                     CallFunc::create([this] { showTimes(); })}));
    UserData* user = UserData::getInstance();
    user->addTaskCount(1);
    user->setReceiveTaskTime(TimeManager::getInstance()->getSystemTimeM());
}

void Task::showTimes() {
    showBackground();
    for (Node* part : {static_cast<Node*>(progress_.get()), static_cast<Node*>(coin_.get()),
                       static_cast<Node*>(rewardLabel_.get()), static_cast<Node*>(countdown_.get())}) {
        if (part) part->removeFromParent();
    }
    // Clearing the references is what lets the null checks in setCountdownText and updateInfo skip
    // the removed labels.
    progress_.reset();
    coin_.reset();
    rewardLabel_.reset();
    countdown_.reset();

    // A finished task is already included: with 5 allowed and the count just raised to 2, the
    // label says 3.
    const int left =
        SystemConfigRule::getInstance()->getTaskCount() - UserData::getInstance()->getTaskCount();
    char text[48];
    std::snprintf(text, sizeof text, "今日剩余%d次", left);
    times_ = Label::create(text, "", 24);
    TextStyle::lightText(*times_);
    times_->setColor(kTimesColour);
    times_->setPosition(countdownPlace_ + Vec2(0, 26));
    bg_->addChild(times_);

    if (state_ == finished) {
        // The plate's position is in panel coordinates; it becomes a world point, then an offset
        // from the window's centre. With a centre of (480, 320), a plate at (130, 390) gives
        // (-350, 70).
        const Vec2 screen =
            convertToWorldSpace(bg_->getPosition()) - GameUtils::getInstance()->getWindowsCenterPosition();
        MoneyLayerManager::getInstance()->createMoney(reward_, screen);
        // The money is added before the post, so observers that read the total find the new one.
        UserData::getInstance()->addCurrentMoney(reward_, GoldFlow::taskReward);
        NotificationCenter::getInstance()->post(notification::kUpdateMoney);
    }
    bg_->runAction(Sequence::create({OrbitCamera::create(1, 0.2f, 0, 0, 360, 0, 0), DelayTime::create(3),
                                     CallFunc::create([this] { removeHandler(); })}));
}

void Task::removeHandler() {
    AnimateManager::getInstance()->hideAnimate(this);
}
