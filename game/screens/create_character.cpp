// Warrior selection.
#include "game/screens/create_character.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/notification_center.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/bitmap_font.h"
#include "engine/widgets/overlaid_frame.h"
#include "game/data/asset_manifest.h"
#include "game/data/notification_names.h"
#include "game/data/role_rule.h"
#include "game/platform/sound_manager.h"
#include "game/platform/version_manager.h"
#include "game/record/time_manager.h"
#include "game/record/user_data.h"
#include "game/rules/role_status.h"
#include "game/screens/chapter_facade.h"
#include "game/screens/create_character_bg.h"
#include "game/ui/button_utils.h"
#include "game/ui/key_focus.h"
#include "game/ui/notice_box_facade.h"

using namespace engine;

namespace {
// The models of the warriors the cards show: each card stands, and a selected one plays its skill.
const int kCardModels[] = {20001, 20002, 20003, 20005};
const char* const kStand = assets::animationName(static_cast<int>(RoleStatus::stand));
const char* const kSkill = assets::animationName(static_cast<int>(RoleStatus::skill));
}  // namespace

std::vector<std::string> CreateCharacter::getImages() {
    std::vector<std::string> images = {assets::kCreateCharacterSheet.texture, CreateCharacterBg::kImage,
                                       assets::kCommonSheet.texture};
    // The gold plate's number.
    for (std::string& page : BitmapFont::pageImages(CommonMoneyBar::kFont)) images.push_back(std::move(page));
    for (int model : kCardModels) {
        images.push_back(assets::modelTexture(model, kStand));
        // A selected card plays its warrior's skill (the free ones are selected from the start).
        images.push_back(assets::modelTexture(model, kSkill));
    }
    return images;
}

CreateCharacter::~CreateCharacter() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    TextureCache::getInstance()->removeUnused();
}

Color4B CreateCharacter::getColor(int timeType) {
    switch (timeType) {
        case TimeType_morning:
            return {0, 0, 255, 20};
        case TimeType_day:
            return {255, 255, 255, 20};
        case TimeType_night:
            return {0, 0, 0, 180};
        default:
            return {255, 200, 0, 60};
    }
}

bool CreateCharacter::initContent() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kSheet);
    for (int model : kCardModels) frames->addSpriteFramesWithFile(assets::modelSheet(model, kStand));

    Size win = Director::getInstance()->getWinSize();
    const float W = win.width;

    auto landscape = CreateCharacterBg::create();
    if (!landscape) return false;
    addChild(landscape);

    auto foreground = Sprite::createWithSpriteFrameName("createCharacter_fontground.png");
    foreground->setAnchorPoint({0.5f, 0});
    foreground->setPosition(W / 2, 0);
    addChild(foreground);

    // Added before the button and the cards, so it tints only the landscape and the foreground.
    const Color4B tint = getColor(TimeManager::getInstance()->getTimeType());
    tint_ = ColorLayer::create(tint);
    if (!tint_) return false;
    addChild(tint_);
    // The same tint laid into the landscape and the foreground ahead of time shows the same picture without
    // a blended pass over the whole window every frame (the landscape drifts, so every frame is drawn); the
    // layer stays, hidden, as the record of the tint. A picture whose pixels are no longer in memory keeps
    // the layer drawn.
    SpriteFramePtr laidForeground = overlaidFrame(*foreground->displayFrame(), tint);
    if (laidForeground && landscape->layOver(tint)) {
        foreground->setDisplayFrame(laidForeground);
        tint_->setVisible(false);
    }

    enterButton_ = ButtonUtils::getInstance()->createButton(
        "createCharacter_enterGameBtn1.png", "createCharacter_enterGameBtn2.png",
        "createCharacter_enterGameBtn2.png", Size(232, 139), "", 22, {255, 255, 255});
    if (!enterButton_) return false;
    enterButton_->setPosition(W / 2, 70);
    enterButton_->addHandler(ControlEvent::TouchUpInside, [this](Control*, ControlEvent) { startGame(); });
    addChild(enterButton_);

    moneyBar_ = CommonMoneyBar::create();
    if (!moneyBar_) return false;
    moneyBar_->setPosition(kMoneyBarInset.x, win.height - kMoneyBarInset.y);
    addChild(moneyBar_);

    RoleRule* roles = RoleRule::getInstance();
    const std::vector<int> free = roles->getFreeRolesVector();
    const std::vector<int> ids = roles->getAllRoleId();
    for (size_t i = 0; i < ids.size(); ++i) {
        auto card = SingleCharacter::create(ids[i]);
        if (!card) return false;
        card->setPosition(W / 5 * static_cast<float>(i + 1), 150);
        addChild(card);
        cards_.push_back(card);
        if (std::find(free.begin(), free.end(), ids[i]) != free.end()) {
            card->setSelect(true);
            UserData::getInstance()->setCurrentRoleId(ids[i]);
        }
    }

    // By keyboard: the cards (Enter selects one), their buy buttons, and the enter button first of all.
    auto keys = KeyFocus::create();
    for (const auto& card : cards_) {
        std::weak_ptr<SingleCharacter> weak = card;
        keys->addItem({[weak] { return static_cast<Node*>(weak.lock().get()); },
                       [weak] {
                           if (auto alive = weak.lock()) alive->click(nullptr);
                       },
                       {},
                       {}});
    }
    for (const auto& card : cards_) {
        if (card->getBuyButton()) keys->addButton(card->getBuyButton());
    }
    keys->addButton(enterButton_.get());
    addChild(keys);
    return true;
}

void CreateCharacter::onEnter() {
    Layer::onEnter();
    NotificationCenter::getInstance()->addObserver(this, notification::kUnselectAllSingleCharacter,
                                                   [this](const std::string&) { unselectAll(); });
    NotificationCenter::getInstance()->addObserver(this, notification::kUpdateMoney,
                                                   [this](const std::string&) { moneyBar_->updateBar(); });
    SoundManager::getInstance()->playCreateCharacter();
}

void CreateCharacter::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    const int64_t now = TimeManager::getInstance()->getSystemTimeM();
    const int64_t last = UserData::getInstance()->getLastReceiveLoginRewardTime();
    if (now >= last) {
        VersionManager::getInstance()->checkVersion();
        return;
    }
    NoticeBoxFacade* notices = NoticeBoxFacade::getInstance();
    notices->showNoticeBox("游戏检测到当前系统时间和上次登陆游戏时间不符，请将系统时间修改回上次登录游戏时间",
                           notices, &NoticeBoxFacade::exitGame, "退出游戏");
}

void CreateCharacter::onExit() {
    Layer::onExit();
    removeAllChildren();
    NotificationCenter::getInstance()->removeAllObservers(this);
    cards_.clear();
    enterButton_.reset();
    tint_.reset();
    moneyBar_.reset();
}

SingleCharacter* CreateCharacter::getCard(int roleId) const {
    for (const auto& card : cards_) {
        if (card->getRoleId() == roleId) return card.get();
    }
    return nullptr;
}

void CreateCharacter::startGame() {
    const int id = UserData::getInstance()->getCurrentRoleId();
    if (RoleRule::getInstance()->ownRole(id)) {
        ChapterFacade::getInstance()->openChapterScene();
        return;
    }
    SingleCharacter* card = getCard(id);
    if (!card) {
        ENGINE_LOG("CreateCharacter: the current warrior %d has no card", id);
        return;
    }
    card->buy();
}

void CreateCharacter::unselectAll() {
    for (const auto& card : cards_) card->setSelect(false);
}
