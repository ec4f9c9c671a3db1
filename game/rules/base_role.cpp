// The warrior: joystick states, movement, strike chains, the skill and being hit.
#include "game/rules/base_role.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/notification_center.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/guide_step.h"
#include "game/data/notification_names.h"
#include "game/data/role_rule.h"
#include "game/data/skill_rule.h"
#include "game/data/title_rule.h"
#include "game/platform/sound_manager.h"
#include "game/record/user_data.h"
#include "game/rules/animation_utils.h"
#include "game/rules/field_geometry.h"
#include "game/rules/fight_guide.h"
#include "game/rules/fight_manager.h"
#include "game/rules/fight_view.h"

using namespace engine;

namespace {
const char* const kAttackTimer = "startAttack";
const char* const kAllowNextTimer = "allowNextAttack";
const char* const kSkillTimer = "startSkill";

// The warrior whose skill is released later than the others'.
constexpr int kLateSkillRole = 20005;
// The frame time of a strike whose table gives none (0 or below): the standing loop's.
constexpr float kFallbackFrameDelay = 0.1f;

FightView& view() {
    return FightView::installed();
}
FightGuide& guide() {
    return FightGuide::installed();
}
}  // namespace

std::shared_ptr<BaseRole> BaseRole::create(int roleId) {
    return make<BaseRole>(roleId);
}

bool BaseRole::init() {
    if (!Node::init()) return false;
    RoleRule* rule = RoleRule::getInstance();
    TitleRule* title = TitleRule::getInstance();
    const int level = UserData::getInstance()->getTitleLevel();
    hSpeed_ = static_cast<float>(rule->getRoleSpeed(roleId_)) * (1 + title->getTitleSpeedAddition(level));
    vSpeed_ = hSpeed_ * 2 / 3;
    attackFrameDelay_ = rule->getRoleAttackSpeed(roleId_) * (1 - title->getTitleAttackAddition(level));
    if (!(attackFrameDelay_ > 0)) {
        ENGINE_LOG("BaseRole: role %d strikes with a frame time of %g s; %g s used instead", roleId_,
                   static_cast<double>(attackFrameDelay_), static_cast<double>(kFallbackFrameDelay));
        attackFrameDelay_ = kFallbackFrameDelay;
    }
    chainLength_ = title->getEvenStrokes(level);
    hurtSize_ = rule->getRoleHurtSize(roleId_);
    attackSize_ = rule->getRoleAttackSize(roleId_);

    const int stand = static_cast<int>(RoleStatus::stand);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        rule->getRoleImgPath(roleId_) + rule->getRoleFrameNameByRoleId(roleId_, stand, false) + ".plist");
    sprite_ = Sprite::createWithSpriteFrameName(rule->getRoleFirstFrameNameByRoleId(roleId_, stand));
    if (!sprite_) return false;
    sprite_->setAnchorPoint(rule->getRoleAnchorPoint(roleId_));
    addChild(sprite_);

    auto shadow = Sprite::create(assets::kRoleShadowImage);
    shadow->setPosition(sprite_->getAnchorPointInPoints());
    sprite_->addChild(shadow, -1);

    auto marker = Sprite::create();
    marker->setPosition(0, 250);
    marker->runAction(RepeatForever::create(Animate::create(AnimationUtils::getInstance()->getCommonAnimation(
        assets::kRoleArrowSheet.plist, "roleArrow", 0.1f))));
    addChild(marker);

    playStand();
    return true;
}

void BaseRole::onEnter() {
    Node::onEnter();
    NotificationCenter::getInstance()->addObserver(
        this, notification::kJoyStickStatus, [this](const std::string& state) { joyStickHandler(state); });
}

void BaseRole::onExit() {
    NotificationCenter::getInstance()->removeObserver(this, notification::kJoyStickStatus);
    Node::onExit();
}

void BaseRole::joyStickHandler(const std::string& state) {
    if (const std::optional<JoyStickCommand> command = joyStickCommandOf(state)) joyStickHandler(*command);
}

void BaseRole::joyStickHandler(JoyStickCommand command) {
    if (status_ == RoleStatus::hurt) return;
    const float h = hSpeed_;
    const float v = vSpeed_;
    const float f = diagonal_;
    switch (command) {
        case JoyStickCommand::up:
            setRolePosition({0, v});
            break;
        case JoyStickCommand::down:
            setRolePosition({0, -v});
            break;
        case JoyStickCommand::right:
            setRolePosition({h, 0});
            break;
        case JoyStickCommand::left:
            setRolePosition({-h, 0});
            break;
        case JoyStickCommand::rightUp:
            setRolePosition({h * f, v * f});
            break;
        case JoyStickCommand::rightDown:
            setRolePosition({h * f, -v * f});
            break;
        case JoyStickCommand::leftUp:
            setRolePosition({-h * f, v * f});
            break;
        case JoyStickCommand::leftDown:
            setRolePosition({-h * f, -v * f});
            break;
        case JoyStickCommand::skill:
            playSkill();
            break;
        case JoyStickCommand::attack:
            playAttack();
            break;
        case JoyStickCommand::none:
            if (!isAttacking() && status_ != RoleStatus::skill) playStand();
            break;
    }
}

void BaseRole::face(RoleDirection direction) {
    direction_ = direction;
    sprite_->setFlippedX(direction == RoleDirection::left);
}

void BaseRole::setRolePosition(Vec2 offset) {
    if (isAttacking() || status_ == RoleStatus::skill) return;
    face(offset.x < 0 ? RoleDirection::left : RoleDirection::right);

    const Vec2 wanted = getPosition() + offset;
    const float w = Director::getInstance()->getVisibleSize().width;
    Vec2 next = getPosition();
    if (wanted.y >= kMinY && wanted.y <= kMaxY) next.y = wanted.y;
    if (wanted.x > -w / 2 && wanted.x < w / 2) next.x = wanted.x;
    setPosition(next);
    playRun();

    if (guide().guidingAt(GuideStep_move)) {
        Vec2 screen = getParent() ? getParent()->convertToWorldSpace(wanted) : wanted;
        if (Rect(w / 2 - 140, 180, 80, 40).containsPoint(screen)) guide().goToNext();
    }
}

void BaseRole::playRun() {
    if (status_ == RoleStatus::run) return;
    status_ = RoleStatus::run;
    sprite_->stopAllActions();
    sprite_->runAction(RepeatForever::create(getAnimate(RoleStatus::run, 0.07f)));
}

void BaseRole::playStand() {
    if (status_ == RoleStatus::stand) return;
    sprite_->stopAllActions();
    sprite_->runAction(RepeatForever::create(getAnimate(RoleStatus::stand, 0.1f)));
    status_ = RoleStatus::stand;
}

void BaseRole::playAttack() {
    FightManager* fight = FightManager::getInstance();
    const RoleStatus remembered = status_;
    chainLength_ = fight->getEvenStrokes();
    if (status_ == RoleStatus::skill) return;
    if (isAttacking()) {
        if (!chainAllowed_ || status_ == RoleStatus::attack_5) return;
        status_ = static_cast<RoleStatus>(static_cast<int>(status_) + 1);
    } else {
        status_ = RoleStatus::attack_1;
    }
    const int level = getAttackMultiple();
    fight->setAttackMultiple(level);
    if (!fight->enoughMoney()) {
        status_ = remembered;
        fight->setAttackMultiple(1);
        return;
    }

    // A strike still waiting for its moment lands (and is charged) now: a new strike never cancels it, so a
    // strike that takes no time (damaged frames or timing) is never free.
    if (isScheduled(kAttackTimer)) startAttack();
    strikeMultiple_ = level;
    chainAllowed_ = false;
    auto strike = getAnimate(status_, attackFrameDelay_);
    const float seconds = strike->getDuration();
    sprite_->stopAllActions();
    sprite_->runAction(Sequence::create({strike, CallFunc::create([this] { attackComplete(); })}));
    unschedule(kAttackTimer);
    scheduleOnce(kAttackTimer, seconds / 2, [this](float) { startAttack(); });
    unschedule(kAllowNextTimer);
    scheduleOnce(kAllowNextTimer, seconds - 0.1f, [this](float) { allowNextAttack(); });

    if (guide().guidingAt(GuideStep_strike)) guide().goToNext();
}

void BaseRole::startAttack() {
    SoundManager::getInstance()->playFightAttack();
    unschedule(kAttackTimer);
    // The multiple the strike began with: a strike whose animation has already ended (no frames) has put the
    // warrior back to standing, whose multiple of 0 would charge nothing.
    FightManager::getInstance()->roleAttack_new(strikeMultiple_);
}

void BaseRole::attackComplete() {
    playStand();
}

void BaseRole::allowNextAttack() {
    unschedule(kAllowNextTimer);
    if (getAttackMultiple() != chainLength_) chainAllowed_ = true;
}

void BaseRole::cancelStrike() {
    unschedule(kAttackTimer);
    unschedule(kAllowNextTimer);
    unschedule(kSkillTimer);
    chainAllowed_ = false;
    if (!isAttacking() && status_ != RoleStatus::skill) return;
    status_ = RoleStatus::none;
    playStand();
}

void BaseRole::playSkill() {
    if (status_ == RoleStatus::skill || isAttacking()) return;
    status_ = RoleStatus::skill;
    sprite_->stopAllActions();
    sprite_->runAction(Sequence::create(
        {getAnimate(RoleStatus::skill, 0.1f), CallFunc::create([this] { skillComplete(); })}));
    const float release =
        roleId_ == kLateSkillRole
            ? 1.0f
            : static_cast<float>(RoleRule::getInstance()->getRoleSkillFrameNum(roleId_)) * 0.1f;
    unschedule(kSkillTimer);
    scheduleOnce(kSkillTimer, release, [this](float) { startSkill(); });

    playEffect(RoleStatus::skill_effect);
    const int skillId = getSkillId();
    view().showSkillHit(skillId);
    SoundManager::getInstance()->playFightSkill(skillId);
    FightManager::getInstance()->setAttackMultiple(1);
}

void BaseRole::startSkill() {
    SoundManager::getInstance()->playFightAttack();
    FightManager::getInstance()->roleSkill();
    unschedule(kSkillTimer);
}

void BaseRole::skillComplete() {
    playStand();
}

void BaseRole::playEffect(RoleStatus status) {
    RoleRule* rule = RoleRule::getInstance();
    const int s = static_cast<int>(status);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        rule->getRoleImgPath(roleId_) + rule->getRoleFrameNameByRoleId(roleId_, s, false) + ".plist");
    auto effect = Sprite::createWithSpriteFrameName(rule->getRoleFirstFrameNameByRoleId(roleId_, s));
    if (!effect) return;
    effect->setAnchorPoint(status == RoleStatus::skill_effect
                               ? rule->getRoleSkillEffectAnchorPoint(roleId_)
                               : rule->getRoleAttackEffectAnchorPoint(roleId_));
    effect->setFlippedX(direction_ == RoleDirection::left);
    effect->setPosition(sprite_->getAnchorPointInPoints());
    effect->runAction(Sequence::create({getAnimate(status, 0.1f), RemoveSelf::create()}));
    sprite_->addChild(effect);
}

void BaseRole::playHurt(int gold) {
    if (status_ == RoleStatus::hurt || status_ == RoleStatus::skill) return;
    // A strike that has not landed yet is neither charged nor resolved.
    unschedule(kAttackTimer);
    status_ = RoleStatus::hurt;
    sprite_->stopAllActions();
    sprite_->runAction(Sequence::create({getAnimate(RoleStatus::hurt, 0.1f), DelayTime::create(0.1f),
                                         CallFunc::create([this] { hurtComplete(); })}));
    SoundManager::getInstance()->playFightHurt();
    FightManager* fight = FightManager::getInstance();
    fight->addMoney(-gold, GoldFlow::blows);
    const int lost = gold * fight->getCurrentRate();
    view().createReduceMoney(lost);
    view().showLossAt(getPosition(), lost);
}

void BaseRole::hurtComplete() {
    playStand();
}

std::shared_ptr<Animate> BaseRole::getAnimate(RoleStatus status, float frameDelay) {
    RoleRule* rule = RoleRule::getInstance();
    std::string stem = rule->getRoleFrameNameByRoleId(roleId_, static_cast<int>(status), false);
    return Animate::create(AnimationUtils::getInstance()->getModelAnimation(
        rule->getRoleModelId(roleId_), stem.c_str(), stem.c_str(), frameDelay));
}

Rect BaseRole::getAttackRect() const {
    const float x = direction_ == RoleDirection::right ? getPositionX() : getPositionX() - attackSize_.width;
    return {x, getPositionY() - attackSize_.height / 2, attackSize_.width, attackSize_.height};
}

Rect BaseRole::getHurtRect() const {
    return {getPositionX() - hurtSize_.width / 2, getPositionY() - hurtSize_.height / 2, hurtSize_.width,
            hurtSize_.height};
}

int BaseRole::getSkillId() const {
    return RoleRule::getInstance()->getRoleSkillId(roleId_);
}

int BaseRole::getSkillCost() const {
    return SkillRule::getInstance()->getSkillCost(getSkillId());
}

int BaseRole::getRow() const {
    return FieldGeometry::row(static_cast<int>(getPositionY()));
}

bool BaseRole::isAttacking() const {
    return status_ >= RoleStatus::attack_1 && status_ <= RoleStatus::attack_5;
}

int BaseRole::getAttackMultiple() const {
    return isAttacking() ? static_cast<int>(status_) - 4 : 0;
}
