// The drifting landscape of warrior selection.
#include "game/screens/create_character_bg.h"

#include "engine/core/director.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/overlaid_frame.h"

using namespace engine;

CreateCharacterBg::CreateCharacterBg() : SpriteBatch(TextureCache::getInstance()->addImage(kImage), 2) {}

bool CreateCharacterBg::initContent() {
    setPosition(0, Director::getInstance()->getWinSize().height);
    first_ = Sprite::createWithTexture(getTexture());
    second_ = Sprite::createWithTexture(getTexture());
    if (!first_ || !second_) return false;
    const float width = first_->getContentSize().width;
    first_->setAnchorPoint({0, 1});
    first_->setPosition(0, 0);
    second_->setAnchorPoint({0, 1});
    second_->setFlippedX(true);
    second_->setPosition(-width, 0);
    addChild(first_);
    addChild(second_);
    scheduleUpdate();
    return true;
}

void CreateCharacterBg::update(float dt) {
    (void)dt;
    first_->setPositionX(first_->getPositionX() + 1);
    second_->setPositionX(second_->getPositionX() + 1);
    if (first_->getPositionX() <= 0 || second_->getPositionX() <= 0) return;
    const float width = first_->getContentSize().width;
    Sprite* right = first_->getPositionX() > second_->getPositionX() ? first_.get() : second_.get();
    Sprite* left = right == first_.get() ? second_.get() : first_.get();
    right->setPosition(left->getPositionX() - width, right->getPositionY());
}

bool CreateCharacterBg::layOver(Color4B overlay) {
    SpriteFramePtr laid = overlaidFrame(*first_->displayFrame(), overlay);
    if (!laid) return false;
    first_->setDisplayFrame(laid);
    second_->setDisplayFrame(laid);
    return true;
}
