// The general-kill lottery wheel.
#include "game/fight/boss_lottery.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/notification_center.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/nine_slice_sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/data/notification_names.h"
#include "game/data/system_config_rule.h"
#include "game/fight/boss_avatar_facade.h"
#include "game/fight/boss_lottery_facade.h"
#include "game/fight/boss_lottery_notice.h"
#include "game/fight/money_layer_manager.h"
#include "game/record/user_data.h"
#include "game/rules/fight_manager.h"
#include "game/ui/button_utils.h"
#include "game/ui/key_focus.h"
#include "game/ui/modal_touch.h"
#include "game/ui/scene_manager.h"
#include "game/ui/text_style.h"

using namespace engine;

namespace {
const char* const kLightTimer = "updateLight";
// The result plate's ink and lacquer on its parchment.
constexpr Color3B kInk{60, 36, 20};
constexpr Color3B kLacquer{170, 24, 20};
}  // namespace

// Only the wheel's own sheet is dropped; the common sheet that initContent also loads stays
// cached.
BossLottery::~BossLottery() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(assets::kBossLotterySheet.plist);
    TextureCache::getInstance()->removeUnused();
}

// The steps are uneven, so the multiple cannot be computed from the sector: sector 3 pays 10 and
// sector 4 pays 20. The default keeps an unexpected sector at the plain payout.
int BossLottery::getMultiple(int sector) {
    switch (sector) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 10;
        case 4:
            return 20;
        case 5:
            return 50;
        case 6:
            return 100;
        default:
            return 1;
    }
}

bool BossLottery::initContent() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Both sheets must be in the cache before the sprites and buttons below ask for their frames
    // by name.
    frames->addSpriteFramesWithFile(assets::kBossLotterySheet.plist);
    frames->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    wheel_ = Sprite::createWithSpriteFrameName("bossLottery_bg.png");
    addChild(wheel_);

    ButtonUtils* buttons = ButtonUtils::getInstance();
    spinButton_ = buttons->createButton("bossLottery_btn.png", Size(157, 207), "", 24, colors::white);
    // The pivot is off the middle of the art: about 80 across and 77 up in a 157 by 207 button.
    // That point, not the picture's centre, lies on the wheel's hub.
    spinButton_->setAnchorPoint({0.51f, 0.37f});
    spinButton_->setZoomOnTouchDown(false);
    spinButton_->addHandler(ControlEvent::TouchUpInside, [this](Control*, ControlEvent) { btnHandler(); });
    addChild(spinButton_);

    const Size wheel = wheel_->getContentSize();
    const Vec2 hub(wheel.width / 2, wheel.height / 2);
    for (int i = 0; i < kLightCount; ++i) {
        // 3.14 rather than π: the lights sit a hair short of a full circle, as the wheel art expects.
        const float a = static_cast<float>(i * 10) * 3.14f / 180;
        auto light = BossLotteryLight::create();
        // Sine gives x and cosine gives y, so light 0 sits at (0, 200) from the hub and light 9,
        // at 90 degrees, at about (200, 0). The lights are children of the wheel and turn with it.
        light->setPosition(hub + Vec2(std::sin(a) * kLightRadius, std::cos(a) * kLightRadius));
        wheel_->addChild(light);
        // Kept in the order of their angle, which updateLight relies on when it picks lights by
        // index.
        lights_.push_back(light);
    }
    phase_ = 0;
    schedule(kLightTimer, 0.1f, [this](float) { updateLight(); });

    const Size button = spinButton_->getContentSize();
    const Vec2 centre(button.width / 2, button.height / 2);
    auto caption = Label::create("击杀将领", "", 24);
    caption->setColor(colors::yellow);
    TextStyle::lightText(*caption);
    caption->setPosition(centre + Vec2(0, 33));
    spinButton_->addChild(caption);
    // This text stands for the free spin only; btnHandler replaces it with the price.
    costLabel_ = Label::create("首次免费", "", 24);
    costLabel_->setColor(TextStyle::kReadyGreen);
    TextStyle::lightText(*costLabel_);
    costLabel_->setPosition(centre + Vec2(0, -34));
    spinButton_->addChild(costLabel_);

    closeButton_ = buttons->createButton("common_redBtn_1.png", "common_redBtn_2.png", "common_redBtn_1.png",
                                         Size(151, 48), "关闭", 24, colors::white);
    closeButton_->setPosition(0, -190);
    closeButton_->addHandler(ControlEvent::TouchUpInside, [this](Control*, ControlEvent) { close(); });
    addChild(closeButton_);

    auto plate = NineSliceSprite::create(assets::kPanelImage);
    // The plate is used right below, so a failed creation ends the set-up here.
    if (!plate) return false;
    plate->setPreferredSize(kResultSize);
    plate->setPosition(kResultPlace);
    plate->setVisible(false);
    addChild(plate);
    resultPlate_ = plate;
    auto resultCaption = Label::create(kResultCaption, "", 22);
    resultCaption->setColor(kInk);
    resultCaption->setPosition(kResultSize.width / 2, kResultSize.height - 28);
    plate->addChild(resultCaption);
    resultLabel_ = Label::create("", "", 40);
    resultLabel_->setColor(kLacquer);
    resultLabel_->setPosition(kResultSize.width / 2, 38);
    plate->addChild(resultLabel_);

    // By keyboard: Enter spins, Esc closes (neither while the wheel turns, the buttons being off).
    auto keys = KeyFocus::create();
    keys->addButton(closeButton_.get());
    keys->addButton(spinButton_.get());
    keys->setCancel([this] {
        // Cancel does not go through the button, so it has to test the enabled state itself;
        // otherwise Esc could close the panel in mid-spin.
        if (closeButton_->isEnabled()) close();
    });
    addChild(keys);

    // The count runs one ahead: 1 means no spin yet, and btnHandler charges once it is above 1.
    // getSpinCount therefore returns 2 after the first spin.
    spins_ = 1;
    return true;
}

void BossLottery::onEnter() {
    setPosition(GameUtils::getInstance()->getWindowsCenterPosition());
    ModalTouch::swallowAllTouches(*this);
    Layer::onEnter();
}

bool BossLottery::onTouchBegan(Touch*) {
    return true;
}

void BossLottery::updateLight() {
    // In phase 0 lights 0, 3, 6 up to 33 are on, in phase 1 lights 1, 4, 7 up to 34. As 36 divides
    // by 3, the pattern closes around the circle without a gap.
    for (int i = 0; i < kLightCount; ++i) lights_[static_cast<size_t>(i)]->setLight(i % 3 == phase_);
    phase_ = (phase_ + 1) % 3;
}

void BossLottery::btnHandler() {
    const int cost = SystemConfigRule::getInstance()->getBossLotteryCost();
    UserData* user = UserData::getInstance();
    if (spins_ > 1) {
        // Leaves before anything has changed: a refused spin takes no gold, draws nothing and
        // keeps the buttons on.
        if (cost >= user->getCurrentMoney()) return;
        user->costCurrentMoney(cost, GoldFlow::spins);
        MoneyLayerManager::getInstance()->createReduceMoney(cost);
    }
    NotificationCenter::getInstance()->post(notification::kUpdateMoney);
    // Both buttons stay off until rotateComplete, so a second tap cannot charge again or start
    // another turn over the running one.
    spinButton_->setEnabled(false);
    closeButton_->setEnabled(false);
    resultPlate_->setVisible(false);

    // Despite its name the call yields a sector number, which getMultiple turns into the multiple
    // and which also sets the angle below.
    const int sector = SystemConfigRule::getInstance()->getWheelMultiple();
    multiple_ = getMultiple(sector);
    // The result is fixed before the wheel moves; the turn only displays it. The avatar reads the
    // multiple from the facade, so it must be stored there before rotateComplete asks for it to be
    // shown.
    BossLotteryFacade::getInstance()->setBossMultiple(multiple_);

    // RotateBy adds to the current angle, so the wheel goes back to 0 first; otherwise each spin
    // would stop offset by the one before.
    wheel_->setRotation(0);
    // Ten full turns are 3600 degrees, and the rest stops in the middle of a 60-degree sector:
    // sector 1 gives 3630, that is 30 past the start, and sector 6 gives 3930, that is 330 past
    // it.
    const float degrees = static_cast<float>(sector * 60 + 3570);
    wheel_->runAction(Sequence::create({EaseInOut::create(RotateBy::create(kSpinSeconds, degrees), 1.5f),
                                        CallFunc::create([this] { rotateComplete(); })}));

    char text[48];
    std::snprintf(text, sizeof text, "消耗%d元宝", cost);
    // From the first spin on the button names the price of the next one.
    costLabel_->setString(text);
    user->addWheelTimes(1);
    // Raised only after the charge test above, which is what makes the first spin free.
    spins_ += 1;
}

void BossLottery::rotateComplete() {
    spinButton_->setEnabled(true);
    closeButton_->setEnabled(true);
    BossAvatarFacade::getInstance()->showBossMultiple(FightManager::getInstance()->getCurrentBossId());
    resultLabel_->setString(std::to_string(multiple_) + "倍");
    resultPlate_->setVisible(true);
    // A multiple of 1 gets no notice; the plate alone reports it.
    if (multiple_ >= 2)
        SceneManager::getInstance()->addToCurrentScene(BossLotteryNotice::create(multiple_), Child_popup);
}

void BossLottery::close() {
    // Removing the panel may release it; the fight is resumed without touching it again.
    removeFromParent();
    FightManager::getInstance()->resumeFight();
}
