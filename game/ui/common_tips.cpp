// The tip bubble.
#include "game/ui/common_tips.h"

#include "game/data/game_utils.h"
#include "game/ui/text_style.h"

using namespace engine;

bool CommonTips::initContent() {
    label_ =
        Label::create(text_, "", 24, Size(kTextWidth, 0), TextHAlignment::Center, TextVAlignment::Center);
    background_ = NineSliceSprite::create(kBackgroundImage);
    if (!label_ || !background_) return false;
    text_.clear();
    label_->setColor({0, 0, 0});
    TextStyle::darkText(*label_);
    addChild(background_);
    addChild(label_);
    fit();
    return true;
}

void CommonTips::setString(const std::string& text) {
    label_->setString(text);
    fit();
}

void CommonTips::fit() {
    Size text = label_->getContentSize();
    background_->setPreferredSize(Size(text.width + kMargin, text.height + kMargin));
    setContentSize(background_->getPreferredSize());
    setAnchorPoint({0.5f, 0.5f});
    Vec2 centre = GameUtils::getInstance()->getNodeCenterPosition(this);
    background_->setPosition(centre);
    label_->setPosition(centre);
}
