// Layout and modal touch handling shared by the message and notice boxes.
#include "game/ui/modal_box.h"

#include "engine/core/director.h"
#include "engine/resources/sprite_frame_cache.h"
#include "game/data/asset_manifest.h"
#include "game/rules/fight_manager.h"
#include "game/rules/fight_view.h"
#include "game/ui/button_utils.h"
#include "game/ui/modal_touch.h"
#include "game/ui/text_style.h"
#include "game/ui/titled_box.h"

using namespace engine;

bool ModalBox::init() {
    if (!Layer::init()) return false;
    ModalTouch::swallowAllTouches(*this);
    return true;
}

bool ModalBox::initContent() {
    Size win = Director::getInstance()->getWinSize();
    // The box relies on no one else having loaded the common sheet.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    background_ = TitledBox::create(kTitle, 40);
    if (!background_) return false;
    background_->setPosition(win.width / 2, win.height / 2);
    addChild(background_);
    Size bg = background_->getContentSize();

    contentLabel_ = Label::create(content_, "", 24, Size(bg.width - 80, 180), TextHAlignment::Center,
                                  TextVAlignment::Center);
    if (!contentLabel_) return false;
    contentLabel_->setColor({0, 0, 0});
    TextStyle::darkText(*contentLabel_);
    contentLabel_->setPosition(bg.width / 2, bg.height / 2 + 50);
    background_->addChild(contentLabel_);

    keys_ = KeyFocus::create();
    addChild(keys_);
    addButtons(bg);
    if (!buttons_.empty()) {
        keys_->setDefault(buttons_.front().get());
        std::weak_ptr<Button> last = buttons_.back();
        keys_->setCancel([last] {
            if (auto button = last.lock()) button->sendEvents(ControlEvent::TouchUpInside);
        });
    }
    return true;
}

bool ModalBox::onTouchBegan(Touch* t) {
    (void)t;
    return true;
}

void ModalBox::onEnter() {
    Layer::onEnter();
    // Without a fight on stage there is nothing to pause, and the battle rules, which read the record, are
    // not woken for a box (the refusal notice of a game that may not open its record is one).
    if (!FightView::installed().getFightScene()) return;
    FightManager* fight = FightManager::getInstance();
    pausedFight_ = fight->getIsFighting();
    fight->pauseFight();
}

void ModalBox::onExit() {
    Layer::onExit();
    clearShownFlag();
    // A box going with its scene meets a fight that has already ended; resuming then does nothing.
    if (pausedFight_) FightManager::getInstance()->resumeFight();
    pausedFight_ = false;
}

ButtonPtr ModalBox::addButton(const std::string& title, Vec2 pos, std::function<void()> handler) {
    ButtonPtr button = ButtonUtils::getInstance()->createButton("common_redBtn_1.png", "common_redBtn_2.png",
                                                                "common_redBtn_1.png", Size(140, 55),
                                                                title.c_str(), 22, {255, 255, 255});
    if (!button) return nullptr;
    button->setPosition(pos);
    button->addHandler(ControlEvent::TouchUpInside,
                       [handler = std::move(handler)](Control*, ControlEvent) { handler(); });
    background_->addChild(button);
    buttons_.push_back(button);
    keys_->addButton(button.get());
    return button;
}

void ModalBox::closeAndCall(BoxSelector selector) {
    // The selector is a copy on this frame: removing the box may destroy it and its members.
    removeFromParent();
    selector();
}
