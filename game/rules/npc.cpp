// The soldier's behaviour: walking, idling, flinching, dying, attacking and freezing.
#include "game/rules/npc.h"

#include <cmath>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/data/model_rule.h"
#include "game/data/npc_rule.h"
#include "game/data/skill_id.h"
#include "game/platform/sound_manager.h"
#include "game/record/user_data.h"
#include "game/rules/animation_utils.h"
#include "game/rules/base_role.h"
#include "game/rules/boss_view.h"
#include "game/rules/field_geometry.h"
#include "game/rules/fight_manager.h"
#include "game/rules/fight_view.h"
#include "game/rules/npc_manager.h"

using namespace engine;

namespace {
// Timer keys, one per pending step.
const char* const kStandTimer = "playStand";
const char* const kStandCompleteTimer = "standComplete";
const char* const kAttackBackTimer = "startAttackBack";
const char* const kAttackTimer = "startAttack";
const char* const kAttackableTimer = "setAttackableHandler";
const char* const kRunAwayTimer = "runAwayComplete";

// The lane shift after a knock-back or a lane change takes this long.
constexpr float kLaneShiftSeconds = 0.4f;

GameUtils* draws() {
    return GameUtils::getInstance();
}
// 3 to 5 seconds, the rhythm of idling.
float standDelay() {
    return 3.0f + static_cast<float>(draws()->getRandom(3));
}
}  // namespace

std::shared_ptr<NPC> NPC::create(int id, RoleDirection direction, int speed, bool general, TroopsType group) {
    return make<NPC>(id, direction, speed, general, group);
}

NPC::NPC(int id, RoleDirection direction, int speed, bool general, TroopsType group)
    : id_(id), general_(general), speed_(speed), group_(group), direction_(direction) {}

bool NPC::init() {
    if (!Node::init()) return false;
    NPCRule* rule = NPCRule::getInstance();
    if (speed_ == 0) speed_ = rule->getNpcSpeed(id_);
    modelId_ = rule->getNpcModelId(id_);

    const int walk = static_cast<int>(RoleStatus::walk);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        rule->getNpcImgPath(id_) + rule->getNpcFrameNameByNpcId(id_, walk, false) + ".plist");
    sprite_ = Sprite::createWithSpriteFrameName(rule->getNpcFirstFrameNameByNpcId(id_, walk));
    if (!sprite_) return false;
    sprite_->setAnchorPoint(rule->getNpcAnchorPoint(id_));
    sprite_->setFlippedX(direction_ == RoleDirection::left);
    addChild(sprite_);

    auto shadow = Sprite::create(assets::kRoleShadowImage);
    shadow->setPosition(sprite_->getAnchorPointInPoints());
    sprite_->addChild(shadow, -1);

    skillId_ = rule->getNpcSkillId(id_);
    if (skillId_ != kNoSkillId) {
        auto aura = Sprite::create();
        aura->setAnchorPoint({0.5f, 0.2f});
        aura->setPosition(sprite_->getAnchorPointInPoints());
        aura->runAction(
            RepeatForever::create(Animate::create(AnimationUtils::getInstance()->getCommonAnimation(
                assets::kSkillNpcEffectSheet.plist, "skillNpcEffect", 0.1f))));
        sprite_->addChild(aura);
    }

    hurtSize_ = rule->getNpcHurtSize(id_);
    attackSize_ = rule->getNpcAttackSize(id_);
    money_ = rule->getNpcMoney(id_);
    integral_ = rule->getNpcIntegral(id_);
    anger_ = rule->getNpcAnger(id_);
    standProbability_ = rule->getNpcStandProbability(id_);
    attackType_ = rule->getNpcAttackType(id_);
    attackPenalty_ = rule->getNpcAttackPenalty(id_);
    return true;
}

void NPC::onEnter() {
    Node::onEnter();
    playWalk();
    if (group_ == TroopsType::ordinary && standProbability_ > 0) {
        scheduleOnce(kStandTimer, standDelay(), [this](float) { playStand(); });
    }
}

// --- Walking and idling ----------------------------------------------------------------------------

void NPC::playWalk() {
    if (status_ == RoleStatus::walk) return;
    status_ = RoleStatus::walk;
    playWalkAnimate(false);
}

void NPC::playStand() {
    unschedule(kStandTimer);
    if (status_ == RoleStatus::stand) return;
    stopMove();
    status_ = RoleStatus::stand;
    sprite_->stopAllActions();
    sprite_->runAction(RepeatForever::create(getAnimate(RoleStatus::stand)));
    scheduleOnce(kStandCompleteTimer, standDelay(), [this](float) { standComplete(); });
}

void NPC::standComplete() {
    unschedule(kStandCompleteTimer);
    if (draws()->getRandomFromFloat(standProbability_)) {
        scheduleOnce(kStandTimer, standDelay(), [this](float) { playStand(); });
    }
    playWalk();
}

void NPC::playWalkAnimate(bool changeLane) {
    stopAllActions();
    sprite_->stopAllActions();
    sprite_->runAction(RepeatForever::create(getAnimate(RoleStatus::walk)));
    startMove(changeLane);
}

void NPC::startMove(bool changeLane) {
    int speed = speed_ * (accelerated_ ? 4 : 1);
    if (speedMode_ == 2) {
        speed *= 3;
    } else if (speedMode_ == 1) {
        speed /= 3;
    }
    const Vec2 from = getPosition();
    const float targetX = direction_ == RoleDirection::right ? kWalkEndX : -kWalkEndX;
    const float walkSeconds = std::fabs(targetX - from.x) / static_cast<float>(speed);

    int dy = static_cast<int>(getNpcPositionY() - from.y);
    if (changeLane) {
        constexpr int kShift = static_cast<int>(FieldGeometry::kLaneSpacing);
        int offset = draws()->getRandomFromFloat(0.5f) ? kShift : -kShift;
        if (from.y + static_cast<float>(offset) > FieldGeometry::kTopLane ||
            from.y + static_cast<float>(offset) < FieldGeometry::kBottomLane)
            offset = -offset;
        dy += offset;
    }
    if (dy == 0) {
        runAction(MoveTo::create(walkSeconds, {targetX, from.y}));
        return;
    }
    // The walk and the lane shift run together, both linear; expressed as one path that bends where the
    // shorter of the two ends, so neither move overwrites the other's axis.
    const float endY = from.y + static_cast<float>(dy);
    if (walkSeconds >= kLaneShiftSeconds) {
        const float bendX = from.x + (targetX - from.x) * (kLaneShiftSeconds / walkSeconds);
        runAction(Sequence::create({MoveTo::create(kLaneShiftSeconds, {bendX, endY}),
                                    MoveTo::create(walkSeconds - kLaneShiftSeconds, {targetX, endY})}));
    } else {
        const float bendY = from.y + static_cast<float>(dy) * (walkSeconds / kLaneShiftSeconds);
        runAction(Sequence::create({MoveTo::create(walkSeconds, {targetX, bendY}),
                                    MoveTo::create(kLaneShiftSeconds - walkSeconds, {targetX, endY})}));
    }
}

void NPC::stopMove() {
    stopAllActions();
}

void NPC::acceleratedMove() {
    unschedule(kStandTimer);
    accelerated_ = true;
    if (status_ != RoleStatus::hurt) playWalkAnimate(false);
}

// --- Being struck ----------------------------------------------------------------------------------

void NPC::playHurt(bool dies) {
    if (dead_) return;
    unschedule(kAttackBackTimer);
    status_ = RoleStatus::hurt;
    stopMove();
    sprite_->stopAllActions();
    if (dies) {
        dead_ = true;
        unscheduleAllTimers();
    }
    auto hurt = getAnimate(RoleStatus::hurt);
    const float hurtSeconds = hurt->getDuration();
    sprite_->runAction(
        Sequence::create({hurt, DelayTime::create(0.1f), CallFunc::create([this] { hurtComplete(); })}));

    // Skill soldiers are knocked back the way the warrior faces, except in the tutorial.
    BaseRole* role = FightView::installed().getRole();
    if (role && !UserData::isGuiding() && skillId_ != kNoSkillId) {
        float dx = role->getRoleDirection() == RoleDirection::left ? -100.0f : 100.0f;
        runAction(MoveBy::create(hurtSeconds, {dx, 0}));
    }
    SoundManager::getInstance()->playFightHurt();
    playBlood();
}

void NPC::hurtComplete() {
    if (dead_) {
        playDie();
        return;
    }
    if (frozen_) {
        sprite_->stopAllActions();
        sprite_->setDisplayFrameWithName(
            NPCRule::getInstance()->getNpcFirstFrameNameByNpcId(id_, static_cast<int>(RoleStatus::walk)));
        return;
    }
    NPCRule* rule = NPCRule::getInstance();
    if (group_ == TroopsType::ordinary && attackType_ != 0 && attackType_ != 2 &&
        draws()->getRandomFromFloat(rule->getNpcAttackProbability(id_))) {
        if (FightManager::getInstance()->npcCanAttackRole(this)) {
            playAttackBack();
        } else {
            playWalk();
        }
        return;
    }
    const float hasten = rule->getNpcSpeedUpProbability(id_);
    const float slow = rule->getNpcSpeedDownProbability(id_);
    if (hasten == 0 && slow == 0) {
        playWalk();
    } else if (hasten != 0) {
        if (draws()->getRandomFromFloat(hasten)) {
            runAway(true);
        } else {
            playWalk();
        }
    } else if (draws()->getRandomFromFloat(slow)) {
        runAway(false);
    } else {
        playWalk();
    }
}

void NPC::runAway(bool hasten) {
    unschedule(kRunAwayTimer);
    // The flinch is over: the soldier walks (at its new pace) from here on.
    status_ = RoleStatus::walk;
    speedMode_ = hasten ? 2 : 1;
    playWalkAnimate(hasten);
    scheduleOnce(kRunAwayTimer, 2.0f + static_cast<float>(draws()->getRandom(2)),
                 [this](float) { runAwayComplete(); });
}

void NPC::runAwayComplete() {
    unschedule(kRunAwayTimer);
    if (dead_) return;
    speedMode_ = 0;
    playWalkAnimate(false);
}

void NPC::playDie() {
    if (status_ == RoleStatus::die) return;
    auto self = std::static_pointer_cast<NPC>(shared_from_this());
    status_ = RoleStatus::die;
    stopMove();
    unscheduleAllTimers();
    sprite_->stopAllActions();

    auto die = getAnimate(RoleStatus::die);
    const float throwSeconds = die->getDuration() / 2;
    sprite_->runAction(
        Sequence::create({die, DelayTime::create(5.0f), CallFunc::create([this] { dieComplete(); })}));

    // The corpse flies away from the warrior, at least 350 points.
    const float w = Director::getInstance()->getVisibleSize().width;
    const float x = getPositionX();
    BaseRole* role = FightView::installed().getRole();
    float dx;
    if (role && role->getPositionX() > x) {
        dx = std::min(std::trunc(-w / 2 - x + 300), -350.0f);
        sprite_->setFlippedX(true);
    } else {
        dx = std::max(std::trunc(w / 2 - x - 300), 350.0f);
        sprite_->setFlippedX(false);
    }
    runAction(MoveBy::create(throwSeconds, {dx, 0}));

    SoundManager::getInstance()->playFightDead();
    NPCManager::getInstance()->removeNPC(this);
    if (skillId_ != kNoSkillId) FightManager::getInstance()->npcSkill(skillId_);
    if (anger_ > 0) FightView::installed().showAngerEffect(this);
}

void NPC::dieComplete() {
    removeFromParent();
}

void NPC::playBlood() {
    if (!blood_)
        blood_ = AnimationUtils::getInstance()->getCommonAnimation(assets::kBloodSheet.plist, "blood", 0.07f);
    auto blood = Sprite::create();
    blood->runAction(Sequence::create({Animate::create(blood_), RemoveSelf::create()}));
    blood->setPosition(0, 100);
    addChild(blood);
}

// --- Attacking -------------------------------------------------------------------------------------

void NPC::playAttack() {
    // A soldier already told to die stays dying; an attack would cut its death short.
    if (dead_ || status_ == RoleStatus::attack || !attackable_) return;
    status_ = RoleStatus::attack;
    stopMove();
    sprite_->stopAllActions();
    auto attack = getAnimate(RoleStatus::attack);
    const float blowAt = attack->getDuration() / 2;
    sprite_->runAction(Sequence::create({attack, CallFunc::create([this] { attackComplete(); })}));
    scheduleOnce(kAttackTimer, blowAt, [this](float) { startAttack(); });
    attackable_ = false;
    scheduleOnce(kAttackableTimer, 2.0f, [this](float) { setAttackableHandler(); });
}

void NPC::startAttack() {
    unschedule(kAttackTimer);
    FightManager::getInstance()->npcAttack(this);
    SoundManager::getInstance()->playFightAttack();
}

void NPC::attackComplete() {
    playWalk();
}

void NPC::setAttackableHandler() {
    unschedule(kAttackableTimer);
    attackable_ = true;
}

void NPC::playAttackBack() {
    sprite_->stopAllActions();
    sprite_->runAction(Sequence::create(
        {getAnimate(RoleStatus::attack), CallFunc::create([this] { attackBackComplete(); })}));
    scheduleOnce(kAttackBackTimer, 0.3f, [this](float) { startAttackBack(); });
}

void NPC::startAttackBack() {
    unschedule(kAttackBackTimer);
    FightManager::getInstance()->npcAttack(this);
    SoundManager::getInstance()->playFightAttack();
}

void NPC::attackBackComplete() {
    playWalk();
}

// --- Freezing --------------------------------------------------------------------------------------

void NPC::playStop() {
    if (dead_) return;
    status_ = RoleStatus::none;
    frozen_ = true;
    stopAllActions();
    sprite_->stopAllActions();
    Director::getInstance()->getScheduler()->pauseTarget(this);
}

void NPC::setIsStop(bool stop) {
    frozen_ = stop;
    if (!stop) Director::getInstance()->getScheduler()->resumeTarget(this);
}

void NPC::stopAll() {
    stopAllActions();
    sprite_->stopAllActions();
    unscheduleAllTimers();
}

std::shared_ptr<Animate> NPC::getAnimate(RoleStatus status) {
    float delay = 0.1f;
    if (status == RoleStatus::walk) {
        delay = 6.0f / static_cast<float>(speed_);
        if (accelerated_) delay /= 2;
        if (speedMode_ == 1) delay *= 3;
    }
    std::shared_ptr<Animation>& frames = animations_[static_cast<size_t>(status)];
    if (!frames) {
        std::string stem =
            ModelRule::getInstance()->getModelFrameNameByModelId(modelId_, static_cast<int>(status), false);
        frames =
            AnimationUtils::getInstance()->getModelAnimation(modelId_, stem.c_str(), stem.c_str(), delay);
    }
    return Animate::create(Animation::create(frames->frames, delay));
}

// --- Geometry --------------------------------------------------------------------------------------

Rect NPC::getHurtRect() const {
    return {getPositionX() - hurtSize_.width / 2, getPositionY() - hurtSize_.height / 2, hurtSize_.width,
            hurtSize_.height};
}

Rect NPC::getAttackRect() const {
    float x = direction_ == RoleDirection::left ? getPositionX() - attackSize_.width : getPositionX();
    return {x, getPositionY() - attackSize_.height / 2, attackSize_.width, attackSize_.height};
}

float NPC::getNpcPositionY() const {
    return FieldGeometry::laneOf(getPositionY());
}

int NPC::getRow() const {
    return FieldGeometry::row(static_cast<int>(getPositionY()));
}

int NPC::getNpcMoney() const {
    if (!general_) return money_;
    return money_ * BossView::installed().getBossMultiple();
}
