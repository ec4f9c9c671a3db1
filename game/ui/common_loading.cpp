// The busy overlay.
#include "game/ui/common_loading.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "game/ui/modal_touch.h"

using namespace engine;

bool CommonLoading::init() {
    if (!Layer::init()) return false;
    ModalTouch::swallowAllTouches(*this);
    return true;
}

bool CommonLoading::initContent() {
    Size win = Director::getInstance()->getWinSize();
    auto dim = ColorLayer::create({0, 0, 0, 122}, win.width, win.height);
    addChild(dim);
    flame_ = Sprite::create(kFlameImage);
    flame_->setPosition(win.width / 2, win.height / 2);
    flame_->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    addChild(flame_);
    return true;
}

bool CommonLoading::onTouchBegan(Touch* t) {
    (void)t;
    return true;
}
