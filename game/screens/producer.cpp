// The credits page.
#include "game/screens/producer.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/resources/sprite_frame_cache.h"
#include "game/data/asset_manifest.h"
#include "game/screens/create_character_bg.h"
#include "game/ui/key_focus.h"
#include "game/ui/modal_touch.h"

using namespace engine;

// Builds a black page whose whole run is one action on the credits picture. init makes the page
// swallow touches, and initContent stacks landscape, foreground and credits in that order, so the
// text rolls over both. The page leaves through removeFromParent, called either at the end of the
// roll or by the cancel key.
bool Producer::init() {
    if (!ColorLayer::init()) return false;
    ModalTouch::swallowAllTouches(*this);
    return true;
}

bool Producer::initContent() {
    const Size win = Director::getInstance()->getWinSize();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kCreateCharacterSheet.plist);
    auto landscape = CreateCharacterBg::create();
    auto foreground = Sprite::createWithSpriteFrameName("createCharacter_fontground.png");
    credits_ = Sprite::create(assets::kProducerImage);
    if (!landscape || !foreground || !credits_) return false;
    addChild(landscape);
    foreground->setAnchorPoint({0.5f, 0});
    foreground->setPosition(win.width / 2, 0);
    addChild(foreground);
    credits_->setPosition(win.width / 2, kStartY);
    addChild(credits_);
    // The picture climbs from -600 to 1400 in 18 seconds, and the sequence holds back the removal
    // until that move has finished.
    credits_->runAction(Sequence::create({MoveBy::create(kRollSeconds, Vec2(0, kRollDistance)),
                                          CallFunc::create([this] { removeFromParent(); })}));
    // Nothing to press; Esc ends the roll as its end does.
    auto keys = KeyFocus::create();
    keys->setCancel([this] { removeFromParent(); });
    addChild(keys);
    return true;
}

bool Producer::onTouchBegan(Touch* t) {
    (void)t;
    return true;
}
