// The gold plate.
#include "game/ui/common_money_bar.h"

#include <string>

#include "game/data/asset_manifest.h"
#include "game/record/user_data.h"

using namespace engine;

bool CommonMoneyBar::initContent() {
    if (!CommonFrameBar::initContent()) return false;
    moneyLabel_ = BitmapLabel::create("", kFont);
    moneyLabel_->setPosition(textPosition());
    frame_->addChild(moneyLabel_);

    auto coin = Sprite::createWithSpriteFrameName("common_money_3.png");
    coin->setScale(0.6f);
    coin->setPosition(iconPosition());
    frame_->addChild(coin);

    updateBar();
    return true;
}

void CommonMoneyBar::updateBar() {
    const int gold = UserData::getInstance()->getCurrentMoney();
    bar_->setPercentage(fillPercentage(static_cast<float>(gold), static_cast<float>(kFullGold)));
    moneyLabel_->setString(std::to_string(gold));
}
