// The drawn joystick.
#include "game/fight/virtual_joystick_skin.h"

using namespace engine;

bool VirtualJoystickSkin::init() {
    if (!Layer::init()) return false;
    schedule("updatePositions", 0, [this](float) { updatePositions(); });
    return true;
}

void VirtualJoystickSkin::updatePositions() {
    if (joystick_ && thumb_) thumb_->setPosition(joystick_->getStickPosition());
}

void VirtualJoystickSkin::setContentSize(Size size) {
    Layer::setContentSize(size);
    if (background_) background_->setContentSize(size);
}

void VirtualJoystickSkin::detach(const NodePtr& old) {
    if (old && old->getParent() == this) removeChild(old.get());
}

void VirtualJoystickSkin::setBackgroundSprite(SpritePtr sprite) {
    detach(background_);
    background_ = std::move(sprite);
    if (!background_) return;
    addChild(background_, 0);
    setContentSize(background_->getContentSize());
}

void VirtualJoystickSkin::setThumbSprite(SpritePtr sprite) {
    detach(thumb_);
    thumb_ = std::move(sprite);
    if (thumb_) addChild(thumb_, 1);
}

void VirtualJoystickSkin::setJoystick(std::shared_ptr<VirtualJoystick> joystick) {
    detach(joystick_);
    joystick_ = std::move(joystick);
    if (!joystick_) return;
    addChild(joystick_, 2);
    joystick_->setThumbRadius(thumb_ ? thumb_->boundingBox().size.width / 2 : 0);
    if (background_) joystick_->setJoystickRadius(background_->boundingBox().size.width / 2);
}
