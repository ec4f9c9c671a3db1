// The contact page.
#include "game/screens/contact_us.h"

#include "engine/core/director.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/services/settings_store.h"
#include "game/data/asset_manifest.h"
#include "game/ui/button_utils.h"
#include "game/ui/key_focus.h"
#include "game/ui/modal_touch.h"
#include "game/ui/text_style.h"
#include "game/ui/titled_box.h"

using namespace engine;

bool ContactUs::init() {
    if (!Layer::init()) return false;
    ModalTouch::swallowAllTouches(*this);
    return true;
}

std::string ContactUs::getContactText() {
    SettingsStore* store = SettingsStore::getInstance();
    return std::string("您的每一个意见，我们都会认真去对待！谢谢您的支持！\n客服qq群：") +
           store->getString(kGroupKey, kDefaultGroup) + "\n客服邮箱：" +
           store->getString(kMailKey, kDefaultMail);
}

bool ContactUs::initContent() {
    const Size win = Director::getInstance()->getWinSize();
    auto dim = ColorLayer::create({0, 0, 0, 120});
    dim->setPosition(-win.width / 2, -win.height / 2);
    addChild(dim);

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    frames->addSpriteFramesWithFile(assets::kGameSetSheet.plist);

    auto background = TitledBox::create("联系我们", 50);
    if (!background) return false;
    background->setPosition(0, 0);
    addChild(background);
    const Size bg = background->getContentSize();

    text_ = Label::create(getContactText(), "", 20, Size(340, 160), TextHAlignment::Center,
                          TextVAlignment::Center);
    if (!text_) return false;
    text_->setColor({0, 0, 0});
    TextStyle::darkText(*text_);
    text_->setPosition(bg.width / 2, bg.height / 2);
    background->addChild(text_);

    closeBtn_ =
        ButtonUtils::getInstance()->createButton("common_backBtn.png", Size(75, 81), "", 22, {255, 255, 255});
    if (!closeBtn_) return false;
    closeBtn_->setPosition(bg.width - 20, bg.height - 20);
    closeBtn_->addHandler(ControlEvent::TouchUpInside,
                          [this](Control*, ControlEvent) { removeFromParent(); });
    background->addChild(closeBtn_);
    auto keys = KeyFocus::create();
    keys->addButton(closeBtn_.get());
    keys->setCancel([this] { removeFromParent(); });
    addChild(keys);
    return true;
}

void ContactUs::onEnter() {
    Layer::onEnter();
    const Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
}

void ContactUs::onExit() {
    Layer::onExit();
    removeAllChildren();
    text_.reset();
    closeBtn_.reset();
}

bool ContactUs::onTouchBegan(Touch* t) {
    (void)t;
    return true;
}
