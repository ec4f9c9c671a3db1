// The online-reward chest.
#include "game/fight/online_reward.h"
#include "game/data/game_utils.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_interval.h"
#include "engine/core/log.h"
#include "engine/core/notification_center.h"
#include "game/data/guide_step.h"
#include "game/data/notification_names.h"
#include "game/data/string_utils.h"
#include "game/data/system_config_rule.h"
#include "game/fight/money_layer_manager.h"
#include "game/record/time_manager.h"
#include "game/record/user_data.h"
#include "game/rules/fight_guide.h"
#include "game/ui/event_manager.h"
#include "game/ui/tips_manager.h"

using namespace engine;

namespace {
FightGuide& guide() {
    return FightGuide::installed();
}

void advanceGuideAt(GuideStep step) {
    if (guide().guidingAt(step)) guide().goToNext();
}
}  // namespace

bool OnlineReward::initContent() {
    SystemConfigRule* config = SystemConfigRule::getInstance();
    claimsPerDay_ = config->getOnlineRewardTimes();
    reward_ = config->getOnlineReward();
    wait_ = config->getOnlineRewardTime();

    frame_ = Sprite::createWithSpriteFrameName("fightUI_onlineReward_frame.png");
    addChild(frame_);
    EventManager::getInstance()->addEventListener(frame_.get(), [this](Node*) { receiveHandler(); }, false,
                                                  {1, 1}, {0, 0});
    const Size frame = frame_->getContentSize();

    bar_ = ProgressBar::create(Sprite::createWithSpriteFrameName("fightUI_onlineReward_bar.png"));
    bar_->setPosition(frame.width / 2, 10);
    bar_->setMidpoint({0, 0});
    bar_->setBarChangeRate({1, 0});
    frame_->addChild(bar_);
    updateBar();

    // Without claims per day there is nothing to divide and no mark to place.
    for (int i = 1; i < claimsPerDay_; ++i) {
        auto line = Sprite::createWithSpriteFrameName("fightUI_onlineReward_line.png");
        line->setPosition(static_cast<float>((90 / claimsPerDay_) * i + 8), 10);
        frame_->addChild(line);
    }

    label_ = Label::create("", "", 20);
    if (!label_) return false;
    TextStyle::lightText(*label_);
    label_->setPosition(frame.width / 2, 32);
    frame_->addChild(label_);

    updateTime();
    schedule("updateTime", 1.0f, [this](float) { updateTime(); });
    return true;
}

void OnlineReward::onEnter() {
    Node::onEnter();
    // The lower edge of the label: the tutorial's finger, hanging below its tip, then points at the label
    // without covering it.
    guide().registerPosition(GuideStep_onlineReward,
                             tessarind::screenPosition(label_.get()) -
                                 Vec2(0, label_->getContentSize().height / 2 + kFingerClearance));
}

void OnlineReward::updateBar() {
    const int claims = UserData::getInstance()->getReceiveOnlineRewardTimes();
    // The casts keep the fraction: 1 claim of 4 gives 25, where integer division would give 0.
    bar_->setPercentage(
        claimsPerDay_ > 0 ? static_cast<float>(claims) / static_cast<float>(claimsPerDay_) * 100 : 0);
}

void OnlineReward::showLabel(const char* text, Color3B colour) {
    label_->setString(text);
    label_->setColor(colour);
}

void OnlineReward::updateTime() {
    UserData* user = UserData::getInstance();
    TimeManager* time = TimeManager::getInstance();
    const int64_t now = time->getSystemTimeM();
    int64_t last = user->getLastReceiveOnlineRewardTime();
    if (last > now) {
        // A claim stamped ahead of the clock was made while the clock ran ahead: it counts as made now, so
        // the wait is at most one wait and the day's count resets on the next calendar day, not on the
        // stamp's.
        ENGINE_LOG("OnlineReward: the last claim %lld lies ahead of the clock (%lld); it counts from now",
                   static_cast<long long>(last), static_cast<long long>(now));
        last = now;
        user->setLastReceiveOnlineRewardTime(now);
    }
    if (time->isLaterDay(last, now)) {
        // Already zero after the first reset of the day; the record is written only when it changes.
        if (user->getReceiveOnlineRewardTimes() != 0) user->setReceiveOnlineRewardTimes(0);
        updateBar();
    }
    if (user->getReceiveOnlineRewardTimes() >= claimsPerDay_) {
        showLabel(kDoneText, kRed);
        ready_ = false;
    } else if (last == 0) {
        showLabel(kClaimText, kGreen);
        ready_ = true;
    } else {
        const int64_t r = now - (last + static_cast<int64_t>(wait_) * 1000);
        if (r >= 0) {
            showLabel(kClaimText, kGreen);
            ready_ = true;
        } else {
            showLabel(StringUtils::dountDownToString(-r).c_str(), kRed);
            ready_ = false;
        }
    }
    setInviting(ready_);
}

void OnlineReward::setInviting(bool on) {
    if (on == inviting_) return;
    inviting_ = on;
    frame_->stopActionByTag(kPulseTag);
    frame_->setScale(1);
    if (!on) return;
    auto swell = EaseInOut::create(ScaleTo::create(kPulseSeconds, kPulseScale), 2);
    auto settle = EaseInOut::create(ScaleTo::create(kPulseSeconds, 1), 2);
    auto pulse = RepeatForever::create(Sequence::create({swell, settle}));
    pulse->setTag(kPulseTag);
    frame_->runAction(pulse);
}

void OnlineReward::receiveHandler() {
    if (ready_) {
        ENGINE_LOG("领取");
        UserData* user = UserData::getInstance();
        user->addReceiveOnlineRewardTimes(1);
        user->setLastReceiveOnlineRewardTime(TimeManager::getInstance()->getSystemTimeM());
        updateBar();
        updateTime();
        user->addCurrentMoney(reward_, GoldFlow::onlineReward);
        NotificationCenter::getInstance()->post(notification::kUpdateMoney);
        // Beside the chest rather than on it: the "+n" rising from the chest would cross the title bar above
        // it. Its right edge stands clear of the chest's, and it stops rising a little under the chest's top.
        const Size frame = frame_->getContentSize();
        MoneyLayerManager::getInstance()->createMoney(
            reward_, getPosition() + Vec2(frame.width / 2 + kRewardLabelPlace.x, kRewardLabelPlace.y),
            getPosition().y + frame.height / 2 - kRewardLabelHeadroom);
    } else {
        TipsManager::getInstance()->showTips(kWaitTip, tessarind::screenPosition(this));
    }
    advanceGuideAt(GuideStep_onlineReward);
}
