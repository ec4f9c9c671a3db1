// The login reward panel.
#include "game/screens/login_reward.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/notification_center.h"
#include "engine/resources/sprite_frame_cache.h"
#include "game/data/asset_manifest.h"
#include "game/data/notification_names.h"
#include "game/data/system_config_rule.h"
#include "game/record/time_manager.h"
#include "game/record/user_data.h"
#include "game/ui/button_utils.h"
#include "game/ui/key_focus.h"
#include "game/ui/modal_touch.h"
#include "game/ui/titled_box.h"

using namespace engine;

// The stored count is of days already taken, so today's reward is one further: 0 gives day 1, 6
// gives day 7, and 7 would give 8, which wraps to day 1.
int LoginReward::getTodayRewardDay() {
    const int day = UserData::getInstance()->getContinuousDay() + 1;
    return day > 7 ? 1 : day;
}

bool LoginReward::init() {
    if (!ColorLayer::init()) return false;
    ModalTouch::swallowAllTouches(*this);
    return true;
}

bool LoginReward::initContent() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kSheet);
    frames->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    const Size win = Director::getInstance()->getWinSize();

    auto background = TitledBox::create("登陆奖励", 50);
    if (!background) return false;
    background->setPosition(win.width / 2, win.height / 2 + 50);
    addChild(background);
    const Size bg = background->getContentSize();

    button_ = ButtonUtils::getInstance()->createButton("common_redBtn_1.png", "common_redBtn_2.png",
                                                       "common_redBtn_1.png", Size(151, 48), "领取奖励", 24,
                                                       {255, 255, 0});
    if (!button_) return false;
    button_->setPosition(bg.width / 2, 60);
    button_->addHandler(ControlEvent::TouchUpInside, [this](Control*, ControlEvent) { receiveReward(); });
    background->addChild(button_);

    // Fixed when the panel is built. receiveReward() pays this amount and only afterwards advances
    // the day count it was derived from.
    amount_ = SystemConfigRule::getInstance()->getLoginReward(getTodayRewardDay());

    for (int i = 0; i < 7; ++i) {
        auto tile = LoginRewardSingleReward::create(i + 1);
        if (!tile) return false;
        // Four tiles to a row, 90 px apart, relying on integer division. Days 1 to 4 stand at x =
        // 90 to 360 with (7 - i) / 4 = 1, so y = 220; days 5 to 7 start again at x = 90 with 0, so
        // y = 130.
        tile->setPosition(static_cast<float>((i % 4 + 1) * 90), static_cast<float>((7 - i) / 4 * 90 + 130));
        background->addChild(tile);
        tiles_.push_back(tile);
    }
    // Taking the reward is the only way out: Esc is left to the exit question.
    auto keys = KeyFocus::create();
    keys->addButton(button_.get());
    addChild(keys);
    return true;
}

bool LoginReward::onTouchBegan(Touch* t) {
    (void)t;
    return true;
}

// The members share ownership of the tiles and the button, so removing the children alone would
// not release them.
void LoginReward::onExit() {
    ColorLayer::onExit();
    removeAllChildren();
    tiles_.clear();
    button_.reset();
}

void LoginReward::receiveReward() {
    // Removing the panel may release it; the amount is taken first.
    const int amount = amount_;
    removeFromParent();

    // From here on only locals and singletons are used; code that needs a member belongs above the
    // removal.
    UserData* user = UserData::getInstance();
    user->addCurrentMoney(amount, GoldFlow::loginReward);
    // Posted after the money is added, so that listeners reading the balance see the new one.
    NotificationCenter::getInstance()->post(notification::kUpdateMoney);
    TimeManager* time = TimeManager::getInstance();
    // Read once and used for both the stored time and the weekday, so the two cannot fall on
    // different sides of midnight.
    const int64_t now = time->getSystemTimeM();
    user->setLastReceiveLoginRewardTime(now);
    const int c = user->getContinuousDay();
    // The count starts over after a reward taken on a Saturday or once it has passed 6; otherwise
    // it grows by one. A count of 2 on a Tuesday becomes 3, making day 4 next; on a Saturday it
    // becomes 0, making day 1 next.
    const int next = time->getWeekDay(now) == kSaturday || c > 6 ? 0 : c + 1;
    user->setContinuousDay(next);
    ENGINE_LOG("%d", next);
}
