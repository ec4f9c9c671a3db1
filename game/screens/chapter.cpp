// Battlefield selection.
#include "game/screens/chapter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/notification_center.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/resources/texture_cache.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/data/notification_names.h"
#include "game/data/scene_rule.h"
#include "game/data/title_rule.h"
#include "game/fight/fight_scene_facade.h"
#include "game/guide/guide_manager.h"
#include "game/platform/sound_manager.h"
#include "game/record/time_manager.h"
#include "game/record/user_data.h"
#include "game/screens/chapter_facade.h"
#include "game/screens/create_character_facade.h"
#include "game/screens/game_set_facade.h"
#include "game/screens/loading_scene_facade.h"
#include "game/screens/login_reward_facade.h"
#include "game/ui/button_utils.h"
#include "game/ui/common_bg.h"
#include "game/ui/key_focus.h"
#include "game/ui/message_box_facade.h"
#include "game/ui/modal_touch.h"
#include "game/ui/tips_manager.h"

using namespace engine;

namespace {
constexpr int kSaturday = 6;

Size winSize() {
    return Director::getInstance()->getWinSize();
}
}  // namespace

Chapter::~Chapter() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    TextureCache::getInstance()->removeUnused();
}

bool Chapter::init() {
    ids_ = SceneRule::getInstance()->getAllSceneId();
    if (!Layer::init() || !initScrollView()) return false;
    initKeys();
    ModalTouch::swallowAllTouches(*this);
    return true;
}

bool Chapter::initContent() {
    const Size win = winSize();
    const float W = win.width, H = win.height;
    setPosition(W / 2, H / 2);

    auto frame = CommonBg::create("关卡选择");
    if (!frame) return false;
    addChild(frame);

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kSheet);
    frames->addSpriteFramesWithFile(assets::kCommonSheet.plist);

    ButtonUtils* buttons = ButtonUtils::getInstance();
    backButton_ = buttons->createButton("common_backBtn.png", Size(75, 81), "", 22, {255, 255, 255});
    setButton_ = buttons->createButton("common_setBtn.png", Size(75, 81), "", 22, {255, 255, 255});
    if (!backButton_ || !setButton_) return false;
    backButton_->setPosition(W / 2 - 60, 260);
    backButton_->addHandler(ControlEvent::TouchUpInside, [this](Control*, ControlEvent) { onBack(); });
    addChild(backButton_);
    setButton_->setPosition(W / 2 - 60, -260);
    setButton_->addHandler(ControlEvent::TouchDown, [this](Control*, ControlEvent) { openSet(); });
    addChild(setButton_);

    titleBar_ = CommonTitleBar::create();
    moneyBar_ = CommonMoneyBar::create();
    if (!titleBar_ || !moneyBar_) return false;
    titleBar_->setPosition(60 - W / 2, 60 - H / 2);
    addChild(titleBar_);
    moneyBar_->setPosition(360 - W / 2, 60 - H / 2);
    addChild(moneyBar_);
    return true;
}

float Chapter::offsetFor(int index) const {
    return static_cast<float>((static_cast<int>(winSize().width) - kCardPitch) / 2 - kCardPitch * index);
}

bool Chapter::initScrollView() {
    const float W = winSize().width;
    // The remembered index belongs to this run's table; it is kept inside it.
    const int last = static_cast<int>(ids_.size()) - 1;
    currentIndex_ = std::clamp(ChapterFacade::getInstance()->getLastSelectedIndex(), 0, std::max(last, 0));

    container_ = Layer::create();
    scrollView_ = ScrollView::create(Size(W, 400), container_);
    scrollView_->setPosition(-W / 2, -200);
    addChild(scrollView_);
    for (size_t i = 0; i < ids_.size(); ++i) {
        auto card = SingleSceneFrame::create(ids_[i]);
        if (!card) return false;
        card->setPosition(static_cast<float>(kCardPitch / 2 + kCardPitch * static_cast<int>(i) - 10), 200);
        container_->addChild(card);
        cards_.push_back(card);
    }
    container_->setContentSize(Size(static_cast<float>(kCardPitch * static_cast<int>(cards_.size())), 400));
    scrollView_->setContentOffset(Vec2(offsetFor(currentIndex_), 0));
    scrollView_->setDelegate(this);
    // The cards take their sizes for the starting position at once, not only at the first move.
    scrollViewDidScroll(scrollView_.get());

    startButton_ = ButtonUtils::getInstance()->createButton("chapter_startBtn.png", Size(226, 87), "开始游戏",
                                                            40, {0, 0, 0});
    if (!startButton_) return false;
    startButton_->setPosition(0, -160);
    startButton_->addHandler(ControlEvent::TouchUpInside, [this](Control*, ControlEvent) { startGame(); });
    addChild(startButton_, 1);
    updateStartTitle();
    return true;
}

void Chapter::updateStartTitle() {
    if (!startButton_ || ids_.empty()) return;
    ButtonUtils::getInstance()->setButtonTitle(
        startButton_.get(),
        SceneRule::getInstance()->getSceneName(ids_[static_cast<size_t>(currentIndex_)]).c_str());
}

void Chapter::onEnter() {
    Layer::onEnter();
    SoundManager::getInstance()->playChapterMusic();
    NotificationCenter::getInstance()->addObserver(this, notification::kUpdateMoney,
                                                   [this](const std::string&) { updateMoney(); });
}

void Chapter::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    UserData* user = UserData::getInstance();
    TimeManager* time = TimeManager::getInstance();
    const int64_t last = user->getLastReceiveLoginRewardTime();
    const int64_t now = time->getSystemTimeM();
    if (time->includeSomeWeekDay(last, now, kSaturday)) user->setContinuousDay(0);
    if (time->isLaterDay(last, now)) LoginRewardFacade::getInstance()->open();
    if (user->getLoginCount() == 0) {
        MessageBoxFacade::getInstance()->showMessageBox("您第一次进入游戏，是否进入新手教程？", this,
                                                        &Chapter::startGuide, "进入", "取消", nullptr);
    }
    user->addLoginCount(1);
}

void Chapter::onExit() {
    Layer::onExit();
    if (scrollView_) scrollView_->setDelegate(nullptr);
    removeAllChildren();
    cards_.clear();
    NotificationCenter::getInstance()->removeObserver(this, notification::kUpdateMoney);
}

bool Chapter::onTouchBegan(Touch* t) {
    (void)t;
    return true;
}

void Chapter::onTouchEnded(Touch* t) {
    (void)t;
    adjustScrollView();
}

void Chapter::initKeys() {
    // By keyboard: left and right on the start button (the default) turn the carousel one card.
    auto keys = KeyFocus::create();
    keys->addButton(backButton_.get());
    keys->addButton(setButton_.get());
    keys->addItem({[this]() -> Node* { return centredHelpButton(); },
                   [this] {
                       if (Button* help = centredHelpButton()) help->sendEvents(ControlEvent::TouchUpInside);
                   },
                   {},
                   {}});
    keys->addItem({[this]() -> Node* { return startButton_.get(); },
                   [this] { startGame(); },
                   [this](int step) { stepCarousel(step); },
                   {}});
    addChild(keys, 2);
}

Button* Chapter::centredHelpButton() const {
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(cards_.size())) return nullptr;
    return cards_[static_cast<size_t>(currentIndex_)]->getHelpButton();
}

void Chapter::stepCarousel(int step) {
    if (!scrollView_ || cards_.empty()) return;
    scrollView_->stopMovement();
    const float x = scrollView_->getContentOffset().x;
    currentIndex_ = std::clamp(currentIndex_ + step, 0, static_cast<int>(cards_.size()) - 1);
    const float target = offsetFor(currentIndex_);
    scrollView_->setContentOffsetInDuration(Vec2(target, 0), std::fabs(x - target) / kSnapSpeed);
    updateStartTitle();
}

void Chapter::adjustScrollView() {
    if (!scrollView_ || cards_.empty()) return;
    const float base = offsetFor(0);
    scrollView_->stopMovement();
    const float x = scrollView_->getContentOffset().x;
    const float a = offsetFor(currentIndex_);
    const float half = kSnapDistance / 2.0f;
    float target = a;
    if (x < a) {
        if (std::fabs(x - a) > half) {
            target = a - kCardPitch;
            ++currentIndex_;
        }
    } else if (std::fabs(a - x) > half) {
        target = a + kCardPitch;
        --currentIndex_;
    }
    if (currentIndex_ < 0) {
        currentIndex_ = 0;
        target = base;
    } else if (currentIndex_ >= static_cast<int>(cards_.size())) {
        currentIndex_ = static_cast<int>(cards_.size()) - 1;
        target = a;
    }
    scrollView_->setContentOffsetInDuration(Vec2(target, 0), std::fabs(x - target) / kSnapSpeed);
    updateStartTitle();
}

void Chapter::scrollViewDidScroll(ScrollView* view) {
    (void)view;
    const float centre = winSize().width / 2;
    for (const auto& card : cards_) {
        const int d = static_cast<int>(std::fabs(card->convertToWorldSpace({0, 0}).x - centre));
        card->setScale(d <= 200 ? (100 - static_cast<float>(d) / 10.0f) / 100 : 0.8f);
    }
}

void Chapter::startGame() {
    if (ids_.empty()) return;
    const int id = ids_[static_cast<size_t>(currentIndex_)];
    UserData* user = UserData::getInstance();
    const int need = SceneRule::getInstance()->getSceneNeedLevel(id);
    if (user->getTitleLevel() < need) {
        // The battlefield stays shut, and the player is told what opens it.
        char text[160];
        std::snprintf(text, sizeof text, kLockedTipFormat,
                      TitleRule::getInstance()->getTitleNameByLevel(need).c_str(), need);
        TipsManager::getInstance()->showTips(text, tessarind::screenPosition(startButton_.get()));
        return;
    }
    user->setCurrentSceneId(id);
    ChapterFacade::getInstance()->setLastSelectedIndex(currentIndex_);
    LoadingSceneFacade::getInstance()->openLoadingScene();
}

void Chapter::onBack() {
    CreateCharacterFacade::getInstance()->openCreateCharacterScene();
}

void Chapter::openSet() {
    GameSetFacade::getInstance()->openGameSet(false);
}

void Chapter::startGuide() {
    GuideManager::getInstance()->setIsGuiding(true);
    UserData::getInstance()->setCurrentSceneId(kGuideBattlefield);
    FightSceneFacade::getInstance()->openFightScene();
}

void Chapter::updateMoney() {
    if (moneyBar_) moneyBar_->updateBar();
}
