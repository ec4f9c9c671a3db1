// A login reward tile.
#include "game/screens/login_reward_single_reward.h"

#include <cstdio>

#include "engine/core/action_composite.h"
#include "engine/core/animation.h"
#include "game/data/system_config_rule.h"
#include "game/rules/animation_utils.h"
#include "game/screens/login_reward.h"
#include "game/ui/text_style.h"

using namespace engine;

// Draws one day of the reward week, with day_ choosing the coin picture, the gold text and the
// state. Days 2 to 4 share a picture, as do days 5 and 6. init sets the tile frame first, because
// initContent centres its parts on the resulting content size.
std::string LoginRewardSingleReward::getMoneyIcon() const {
    if (day_ <= 1) return "common_money_1.png";
    if (day_ <= 4) return "common_money_2.png";
    if (day_ <= 6) return "common_money_3.png";
    return "common_money_5.png";
}

bool LoginRewardSingleReward::init() {
    setDisplayFrame(Sprite::frameOrPlaceholder("common_rewardFrame.png"));
    return Sprite::init();
}

bool LoginRewardSingleReward::initContent() {
    Size size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);

    auto plate = Sprite::createWithSpriteFrameName("loginReward_frame.png");
    plate->setPosition(centre + Vec2(0, -15));
    addChild(plate, 1);  // over the received stamp: the stamp marks the coins, not the amount

    // The coins stand on the amount plate, whole: centred on the tile they would sink half under it.
    auto icon = Sprite::createWithSpriteFrameName(getMoneyIcon());
    icon->setScale(0.6f);
    const float plateTop = plate->getPositionY() + plate->getContentSize().height / 2;
    icon->setPosition(centre.x, plateTop + icon->getContentSize().height * icon->getScaleY() / 2);
    addChild(icon);
    char text[32];
    std::snprintf(text, sizeof text, "%d元宝", SystemConfigRule::getInstance()->getLoginReward(day_));
    amount_ = Label::create(text, "", 18);
    if (!amount_) return false;
    amount_->setColor(TextStyle::kWarningRed);
    TextStyle::lightText(*amount_);
    Size plateSize = plate->getContentSize();
    amount_->setPosition(plateSize.width / 2, plateSize.height / 2);
    plate->addChild(amount_);

    const int today = LoginReward::getTodayRewardDay();
    if (day_ == today) {
        effect_ = Sprite::createWithSpriteFrameName("loginReward_effect_0000.png");
        effect_->setPosition(centre);
        auto glow = AnimationUtils::getInstance()->getCommonAnimation(kSheet, "loginReward_effect", 0.12f);
        effect_->runAction(RepeatForever::create(Animate::create(glow)));
        addChild(effect_);  // under the plate, like the stamp, so the amount stays on top
    } else if (day_ < today) {
        received_ = Sprite::createWithSpriteFrameName("loginReward_received.png");
        received_->setPosition(30, 50);
        addChild(received_);
    }
    return true;
}
