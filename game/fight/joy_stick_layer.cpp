// The fight's input layer.
#include "game/fight/joy_stick_layer.h"
#include "game/data/game_utils.h"

#include <cmath>
#include <numbers>

#include "engine/core/action_composite.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/notification_center.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/guide_step.h"
#include "game/data/notification_names.h"
#include "game/record/user_data.h"
#include "game/rules/fight_guide.h"
#include "game/rules/fight_manager.h"
#include "game/ui/button_utils.h"
#include "game/ui/event_manager.h"
#include "game/ui/tips_manager.h"

using namespace engine;

namespace {
// Half a beat of the ready halo's pulse.
constexpr float kHaloPulseSeconds = 0.45f;

FightGuide& guide() {
    return FightGuide::installed();
}

// Given as a whole number because the position functions compare it with 960 exactly.
int windowWidth() {
    return static_cast<int>(Director::getInstance()->getVisibleSize().width);
}

// Keeps a button shown as held while the keys hold it; on release it lets go unless a finger holds it.
void holdByKeys(Button* button, bool wanted, bool& holding) {
    // A disabled button counts as not wanted, so one that turns grey under a held key lets go. The
    // holding flag remembers that the keys were responsible, so a highlight made by a finger alone
    // isn't cleared here.
    wanted = wanted && button->isEnabled();
    if (wanted && !button->isHighlighted()) button->setHighlighted(true);
    if (!wanted && holding && !button->isPushed()) button->setHighlighted(false);
    holding = wanted;
}
}  // namespace

// Offsets from the screen's centre. Any width other than 960 uses the wider layout, which puts all
// three controls 88 further out, half the difference between 960 and 1136.
Vec2 JoyStickLayer::skinPosition(int w) {
    return w == 960 ? Vec2(-350, -200) : Vec2(-438, -200);
}
Vec2 JoyStickLayer::attackPosition(int w) {
    return w == 960 ? Vec2(380, -230) : Vec2(468, -230);
}
Vec2 JoyStickLayer::skillPosition(int w) {
    return w == 960 ? Vec2(240, -200) : Vec2(328, -200);
}

bool JoyStickLayer::initContent() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kJoyStickSheet.plist);
    return initJoyStickLayer();
}

bool JoyStickLayer::initJoyStickLayer() {
    joystick_ = VirtualJoystick::create();
    joystick_->initWithRect(Rect(0, 0, 0, 0));
    joystick_->setAutoCenter(true);
    joystick_->setHasDeadzone(true);
    joystick_->setDeadRadius(10);
    joystick_->setJoystickRadius(200);

    skin_ = VirtualJoystickSkin::create();
    skin_->setBackgroundSprite(Sprite::createWithSpriteFrameName("joyStick.png"));
    auto thumb = Sprite::createWithSpriteFrameName("joyStickCenter.png");
    thumb->setScale(1.0f);
    skin_->setThumbSprite(thumb);
    skin_->setJoystick(joystick_);
    // The high order draws the stick above the buttons, which are added at the default order.
    addChild(skin_, 100);

    scheduleUpdate();

    ButtonUtils* buttons = ButtonUtils::getInstance();
    // The grey disabled face shows when the gold does not cover a stroke.
    attackButton_ = buttons->createButton("joyStickButton.png", "joyStickButtonHighLight.png",
                                          "joyStickButtonGray.png", {221, 177}, "", 22, colors::white);
    skillButton_ = buttons->createButton("joyStickskillButton.png", "joyStickskillButtonHighLight.png",
                                         "joyStickskillButtonGray.png", {106, 111}, "", 22, colors::white);
    if (!attackButton_ || !skillButton_) return false;
    attackButton_->setZoomOnTouchDown(false);
    skillButton_->setZoomOnTouchDown(false);
    addChild(attackButton_);
    addChild(skillButton_);

    const int w = windowWidth();
    skin_->setPosition(skinPosition(w));
    attackButton_->setPosition(attackPosition(w));
    skillButton_->setPosition(skillPosition(w));
    // Only the starting state: updateAnger() decides it anew on every frame.
    skillButton_->setEnabled(false);

    skillHalo_ = Sprite::createWithSpriteFrameName("joyStickskillReady.png");
    skillHalo_->setPosition(skillPosition(w));
    skillHalo_->setVisible(false);
    // One full pulse takes 0.9 seconds. The action is started once and left repeating;
    // showSkillReadiness() only switches the halo's visibility.
    skillHalo_->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(kHaloPulseSeconds, 1.1f), ScaleTo::create(kHaloPulseSeconds, 0.9f)})));
    addChild(skillHalo_, -1);

    angerGauge_ = ProgressBar::create(Sprite::createWithSpriteFrameName("joyStickskillButton.png"));
    // The gauge is a child of the button, so its position counts from the button's lower left
    // corner and half the size centres it. It uses the button's own picture, so the button seems
    // to fill from the bottom as anger grows.
    const Size button = skillButton_->getContentSize();
    angerGauge_->setPosition(button.width / 2, button.height / 2);
    angerGauge_->setMidpoint({0, 0});
    angerGauge_->setBarChangeRate({0, 1});
    angerGauge_->setPercentage(0);
    angerGauge_->setColor(kChargingTint);
    skillButton_->addChild(angerGauge_);
    // The tap is listened for on the gauge, which covers the button, so that the tip can explain a
    // button that is still disabled; skillTips() ignores taps once it's enabled.
    EventManager::getInstance()->addEventListener(angerGauge_.get(), [this](Node*) { skillTips(); }, false,
                                                  {1, 1}, {0, 0});

    setInputEnabled(true);
    return true;
}

void JoyStickLayer::onEnter() {
    Layer::onEnter();
    guide().registerPosition(GuideStep_move, tessarind::screenPosition(skin_.get()));
    guide().registerPosition(GuideStep_strike, tessarind::screenPosition(attackButton_.get()));
    guide().registerPosition(GuideStep_skillRelease, tessarind::screenPosition(skillButton_.get()));
}

// The order matters. Anger sets the skill button first, the tutorial may then override it, and the
// halo shows the result. Keys come next, since they may only hold enabled buttons, and the command
// is read last, from the final highlights. A held control therefore posts its command again every
// frame, while a resting one posts nothing.
void JoyStickLayer::update(float) {
    updateAnger();
    updateGating();
    showSkillReadiness();
    applyDesktopControls();
    static const std::string kStatus = notification::kJoyStickStatus;
    if (const std::optional<JoyStickCommand> command = currentCommand()) {
        NotificationCenter::getInstance()->post(kStatus, joyStickStateName(*command));
    }
}

void JoyStickLayer::updateAnger() {
    FightManager* fight = FightManager::getInstance();
    const bool ready = fight->enoughAnger();
    skillButton_->setEnabled(ready);
    // Anger is a fraction, so 0.4 fills the gauge to 40; once there is enough, it's set to exactly
    // 100.
    angerGauge_->setPercentage(ready ? 100 : fight->getAnger() * 100);
}

void JoyStickLayer::showSkillReadiness() {
    // Whatever enabled the button (the anger, or the tutorial's skill step), it now invites a press.
    const bool ready = skillButton_->isEnabled();
    angerGauge_->setColor(ready ? kReadyTint : kChargingTint);
    skillHalo_->setVisible(ready);
}

void JoyStickLayer::updateGating() {
    // A stroke the gold does not cover is refused, and the button says so before it is pressed.
    const bool affordable = FightManager::getInstance()->enoughMoneyForStroke();
    if (!UserData::isGuiding()) {
        attackButton_->setEnabled(affordable);
        return;
    }
    const GuideStep step = guide().getCurrentStep();
    // This step lets the skill be used whatever the anger, which works only because updateAnger()
    // has already run in this frame and can't disable the button again before it's used.
    if (step == GuideStep_skillRelease) skillButton_->setEnabled(true);
    // During the tutorial a stroke needs both enough gold and one of these four steps; in the
    // others the button stays grey.
    attackButton_->setEnabled(affordable &&
                              (step == GuideStep_strike || step == GuideStep_gold ||
                               step == GuideStep_skillSoldier || step == GuideStep_skillRelease));
}

// Events only update the controls' state here; update() applies it to the stick and buttons on the
// next frame.
void JoyStickLayer::onInput(const InputEvent& event) {
    controls_.handle(event);
}

void JoyStickLayer::applyDesktopControls() {
    // A paused fight sits under a modal panel, which keeps fingers off the controls; keys let go the same
    // way.
    if (Director::getInstance()->getScheduler()->isTargetPaused(FightManager::getInstance()))
        controls_.releaseAll();

    // The direction is scaled to the stick's full radius, so a key acts like a thumb pushed to the
    // rim: (1, 0) becomes (200, 0). keysMoveStick_ makes the return to zero happen once, on
    // release, instead of on every frame without a key.
    const Vec2 direction = controls_.getStickDirection();
    if (direction.x != 0 || direction.y != 0) {
        joystick_->updateVelocity(direction * joystick_->getJoystickRadius());
        keysMoveStick_ = true;
    } else if (keysMoveStick_) {
        keysMoveStick_ = false;
        // A finger dragging the stick keeps it.
        if (!joystick_->getIsActive()) joystick_->updateVelocity({0, 0});
    }
    holdByKeys(attackButton_.get(), controls_.isAttackHeld(), keysHoldAttack_);
    holdByKeys(skillButton_.get(), controls_.isSkillHeld(), keysHoldSkill_);
}

// Takes degrees from 0 up to 360 and splits them into eight sectors of 45, each centred on its
// direction. The lower bound belongs to the sector: 22.5 is rightUp and 100 is up. The sector for
// right spans the wrap at 0, so it's the fallback: both 350 and 10 land there.
JoyStickCommand JoyStickLayer::commandForAngle(double a) {
    if (a >= 22.5 && a < 67.5) return JoyStickCommand::rightUp;
    if (a >= 67.5 && a < 112.5) return JoyStickCommand::up;
    if (a >= 112.5 && a < 157.5) return JoyStickCommand::leftUp;
    if (a >= 157.5 && a < 202.5) return JoyStickCommand::left;
    if (a >= 202.5 && a < 247.5) return JoyStickCommand::leftDown;
    if (a >= 247.5 && a < 292.5) return JoyStickCommand::down;
    if (a >= 292.5 && a < 337.5) return JoyStickCommand::rightDown;
    return JoyStickCommand::right;
}

// A held attack wins over a held skill, and either wins over the stick, so one command at most
// goes out per frame. lastStick_ isn't touched while a button is held, so a stick let go in the
// meantime still reports its stop afterwards.
std::optional<JoyStickCommand> JoyStickLayer::currentCommand() {
    if (attackButton_->isHighlighted()) return JoyStickCommand::attack;
    if (skillButton_->isHighlighted()) return JoyStickCommand::skill;
    const Vec2 v = joystick_->getVelocity() * kStickScale;
    if (v.x == 0 && v.y == 0) {
        // Letting go of the stick gives none exactly once, so that listeners learn of the stop;
        // after that a resting stick gives no command.
        if (lastStick_.x == 0 && lastStick_.y == 0) return std::nullopt;
        lastStick_ = {0, 0};
        return JoyStickCommand::none;
    }
    lastStick_ = v;
    double a = std::atan2(static_cast<double>(v.y), static_cast<double>(v.x)) * 180 / std::numbers::pi;
    // The arc tangent runs from -180 to 180, so the lower half is shifted up: a stick pulled
    // straight down gives -90, which becomes 270 and is read as down.
    if (a < 0) a += 360;
    return commandForAngle(a);
}

void JoyStickLayer::skillTips() {
    if (skillButton_->isEnabled()) return;
    TipsManager::getInstance()->showTips(kSkillTip, tessarind::screenPosition(skillButton_.get()));
}
