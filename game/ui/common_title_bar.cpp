// The title plate.
#include "game/ui/common_title_bar.h"

#include <cstdio>

#include "game/data/asset_manifest.h"
#include "game/data/title_rule.h"
#include "game/record/user_data.h"
#include "game/ui/text_style.h"

using namespace engine;

bool CommonTitleBar::initContent() {
    if (!CommonFrameBar::initContent()) return false;
    titleLabel_ = BitmapLabel::create("", assets::kTitleFont);
    titleLabel_->setPosition(textPosition());
    frame_->addChild(titleLabel_);

    auto icon = Sprite::createWithSpriteFrameName("common_titleIcon.png");
    icon->setPosition(iconPosition());
    frame_->addChild(icon);
    levelLabel_ = Label::create("", "", 20);
    if (!levelLabel_) return false;
    levelLabel_->setColor({255, 255, 0});
    TextStyle::lightText(*levelLabel_);
    levelLabel_->setPosition(20, icon->getContentSize().height / 2 - 20);
    icon->addChild(levelLabel_);

    updateBar();
    return true;
}

void CommonTitleBar::updateBar() {
    UserData* user = UserData::getInstance();
    TitleRule* titles = TitleRule::getInstance();
    const int level = user->getTitleLevel();
    bar_->setPercentage(fillPercentage(static_cast<float>(user->getCurrentUpgradeIntegral()),
                                       static_cast<float>(titles->getTitleIntegralByTitleLevel(level + 1))));
    titleLabel_->setString(titles->getTitleNameByTitleLevel(level));
    char text[32];
    std::snprintf(text, sizeof text, "Lv%d", level);
    levelLabel_->setString(text);
}
