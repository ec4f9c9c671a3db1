// The settings panel.
#include "game/screens/game_set.h"

#include "engine/core/director.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/resources/texture_cache.h"
#include "engine/services/audio.h"
#include "engine/services/settings_store.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/nine_slice_sprite.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/fight/fight_scene_facade.h"
#include "game/guide/guide_manager.h"
#include "game/record/user_data.h"
#include "game/rules/fight_manager.h"
#include "game/screens/contact_us_facade.h"
#include "game/screens/game_set_facade.h"
#include "game/screens/help_facade.h"
#include "game/screens/producer.h"
#include "game/ui/button_utils.h"
#include "game/ui/child_z_order.h"
#include "game/ui/key_focus.h"
#include "game/ui/modal_touch.h"
#include "game/ui/scene_manager.h"
#include "game/ui/titled_box.h"

using namespace engine;

GameSet::~GameSet() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    TextureCache::getInstance()->removeUnused();
}

bool GameSet::init() {
    if (!Layer::init()) return false;
    ModalTouch::swallowAllTouches(*this);
    return true;
}

bool GameSet::initContent() {
    const Size win = Director::getInstance()->getWinSize();
    auto dim = ColorLayer::create({0, 0, 0, 120});
    dim->setPosition(-win.width / 2, -win.height / 2);
    addChild(dim);

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    frames->addSpriteFramesWithFile(kSheet);

    auto background = TitledBox::create("设置", 50);
    if (!background) return false;
    background->setPosition(0, 0);
    addChild(background);
    background_ = background.get();
    const Size bg = background->getContentSize();

    auto inner = NineSliceSprite::create(assets::kPanelImage);
    if (!inner) return false;
    inner->setPreferredSize({328, 150});
    inner->setAnchorPoint({0.5f, 0.5f});
    inner->setPosition(bg.width / 2, bg.height / 2 + 40);
    background->addChild(inner);

    closeBtn_ =
        ButtonUtils::getInstance()->createButton("common_backBtn.png", Size(75, 81), "", 22, {255, 255, 255});
    if (!closeBtn_) return false;
    closeBtn_->setPosition(bg.width - 20, bg.height - 20);
    closeBtn_->addHandler(ControlEvent::TouchUpInside, [this](Control*, ControlEvent) { close(); });
    background->addChild(closeBtn_);

    auto musicLabel = BitmapLabel::create("音乐", assets::kCommonFont);
    auto soundLabel = BitmapLabel::create("音效", assets::kCommonFont);
    if (!musicLabel || !soundLabel) return false;
    musicLabel->setPosition(115, 235);
    background->addChild(musicLabel);
    soundLabel->setPosition(115, 185);
    background->addChild(soundLabel);

    musicSlider_ = createSlider(kMusicKey, {260, 250});
    soundSlider_ = createSlider(kSoundKey, {260, 200});
    if (!musicSlider_ || !soundSlider_) return false;
    volumePage_ = {inner.get(), musicLabel.get(), soundLabel.get(), musicSlider_.get(), soundSlider_.get()};
    if (!addAccountPage()) return false;
    musicSlider_->addHandler(ControlEvent::ValueChanged, [this](Control* c, ControlEvent e) {
        musicCallBack(static_cast<Slider*>(c), e);
    });
    soundSlider_->addHandler(ControlEvent::ValueChanged, [this](Control* c, ControlEvent e) {
        soundCallBack(static_cast<Slider*>(c), e);
    });

    if (inFight_) {
        guideBtn_ = addRoundButton("set_guide.png", {84, 87}, 80, &GameSet::btn1Handler);
        wikiBtn_ = addRoundButton("set_wiki.png", {87, 89}, 180, &GameSet::btn2Handler);
        contactBtn_ = addRoundButton("set_contact.png", {83, 84}, 280, &GameSet::btn3Handler);
        producerBtn_ = addRoundButton("set_develep.png", {83, 92}, 380, &GameSet::btn4Handler);
        if (!wikiBtn_) return false;
    } else {
        guideBtn_ = addRoundButton("set_guide.png", {84, 87}, 80, &GameSet::btn1Handler);
        contactBtn_ = addRoundButton("set_contact.png", {83, 84}, 230, &GameSet::btn3Handler);
        producerBtn_ = addRoundButton("set_develep.png", {83, 92}, 380, &GameSet::btn4Handler);
    }
    if (!guideBtn_ || !contactBtn_ || !producerBtn_) return false;

    auto keys = KeyFocus::create();
    for (const ButtonPtr& button : {guideBtn_, wikiBtn_, contactBtn_, producerBtn_}) {
        if (button) keys->addButton(button.get());
    }
    keys->addSlider(musicSlider_.get());
    keys->addSlider(soundSlider_.get());
    keys->addButton(closeBtn_.get());
    keys->setCancel([this] { close(); });
    addChild(keys);
    return true;
}

bool GameSet::addAccountPage() {
    const Size bg = background_->getContentSize();
    accountPage_ = GoldAccountPage::create();
    if (!accountPage_) return false;
    // Over the volume page, between the title plate and the round buttons.
    accountPage_->setPosition(bg.width / 2, bg.height / 2 + 27);
    accountPage_->setVisible(false);
    background_->addChild(accountPage_);
    accountBtn_ = ButtonUtils::getInstance()->createButton("common_redBtn_1.png", Size(88, 36),
                                                           kAccountTabText, 20, {255, 240, 200});
    if (!accountBtn_) return false;
    accountBtn_->setPosition(62, bg.height - 20);
    accountBtn_->addHandler(ControlEvent::TouchUpInside,
                            [this](Control*, ControlEvent) { showAccount(!isShowingAccount()); });
    background_->addChild(accountBtn_);
    return true;
}

void GameSet::showAccount(bool shown) {
    if (shown) accountPage_->refresh();
    accountPage_->setVisible(shown);
    for (Node* node : volumePage_) node->setVisible(!shown);
    ButtonUtils::getInstance()->setButtonTitle(accountBtn_.get(), shown ? kVolumeTabText : kAccountTabText);
}

SliderPtr GameSet::createSlider(const char* key, Vec2 position) {
    auto track = Sprite::createWithSpriteFrameName("set_barFrame.png");
    auto progress = Sprite::createWithSpriteFrameName("set_barFrame.png");
    auto thumb = Sprite::createWithSpriteFrameName("set_barBtn.png");
    if (!track || !progress || !thumb) return nullptr;
    // Both from one frame: the track is darkened so the filled part before the thumb shows.
    track->setColor(kEmptyTrack);
    auto slider = Slider::create(track, progress, thumb);
    if (!slider) return nullptr;
    slider->setAnchorPoint({0.5f, 1.0f});
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    slider->setTouchPriority(0);
    // Set before the handler is added, so showing the stored value writes nothing.
    slider->setValue(SettingsStore::getInstance()->getFloat(key, kDefaultVolume));
    slider->setPosition(position);
    background_->addChild(slider);
    return slider;
}

ButtonPtr GameSet::addRoundButton(const char* frame, Size size, float x, void (GameSet::*handler)()) {
    ButtonPtr button = ButtonUtils::getInstance()->createButton(frame, size, "", 22, {255, 255, 255});
    if (!button) return nullptr;
    button->setPosition(x, 50);
    button->addHandler(ControlEvent::TouchUpInside,
                       [this, handler](Control*, ControlEvent) { (this->*handler)(); });
    background_->addChild(button);
    return button;
}

void GameSet::onEnter() {
    Layer::onEnter();
    const Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    if (wikiBtn_) {
        const Vec2 at = wikiBtn_->getParent()->convertToWorldSpace(wikiBtn_->getPosition());
        GuideManager::getInstance()->registerPosition(GuideStep_helpButton, at - Vec2(0, 20));
    }
}

void GameSet::onExit() {
    Layer::onExit();
    removeAllChildren();
    background_ = nullptr;
    volumePage_.clear();
    SettingsStore::getInstance()->flush();
}

bool GameSet::onTouchBegan(Touch* t) {
    (void)t;
    return true;
}

void GameSet::close() {
    GameSetFacade::getInstance()->closeGameSet();
}

void GameSet::musicCallBack(Slider* slider, ControlEvent event) {
    (void)event;
    SettingsStore::getInstance()->setFloat(kMusicKey, slider->getValue());
    Audio::current().setMusicVolume(slider->getValue());
}

void GameSet::soundCallBack(Slider* slider, ControlEvent event) {
    (void)event;
    SettingsStore::getInstance()->setFloat(kSoundKey, slider->getValue());
    Audio::current().setEffectsVolume(slider->getValue());
}

void GameSet::btn1Handler() {
    // Closing may destroy this panel: nothing below touches its members.
    close();
    // Asked for first: the guide installs itself as the fight's tutorial, which the fight's startGuide
    // switches on.
    GuideManager* guide = GuideManager::getInstance();
    if (FightManager::getInstance()->getIsFighting()) {
        FightManager::getInstance()->startGuide();
        return;
    }
    guide->setIsGuiding(true);
    UserData::getInstance()->setCurrentSceneId(kGuideBattlefield);
    FightSceneFacade::getInstance()->openFightScene();
}

void GameSet::btn2Handler() {
    HelpFacade::getInstance()->open(UserData::getInstance()->getCurrentSceneId());
    GuideManager* guide = GuideManager::getInstance();
    if (guide->getIsGuiding() && guide->getCurrentStep() == GuideStep_helpButton) guide->goToNext();
}

void GameSet::btn3Handler() {
    close();
    ContactUsFacade::getInstance()->open();
}

void GameSet::btn4Handler() {
    if (auto producer = Producer::create())
        SceneManager::getInstance()->addToCurrentScene(producer, Child_help);
}
