// The fight map layer.
#include "game/fight/fight_scene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/notification_center.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/sprite_batch.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/data/model_rule.h"
#include "game/data/notification_names.h"
#include "game/data/scene_rule.h"
#include "game/data/skill_id.h"
#include "game/data/skill_rule.h"
#include "game/fight/boss_avatar_facade.h"
#include "game/fight/fight_scene_facade.h"
#include "game/fight/fight_ui.h"
#include "game/fight/money_layer_manager.h"
#include "game/fight/particle_manager.h"
#include "game/platform/sound_manager.h"
#include "game/record/user_data.h"
#include "game/rules/animation_utils.h"
#include "game/rules/base_role.h"
#include "game/rules/fight_manager.h"
#include "game/rules/npc.h"
#include "game/rules/npc_manager.h"
#include "game/ui/notice_manager.h"

using namespace engine;

namespace {
// Builds the battlefield around a map node and ties its life to the battle rules: construction
// registers the warrior with FightSceneFacade, entering starts the fight, and leaving tears
// everything down. In between, update polls the actors' heights and the player's gold, and the
// handsel_ flag records whether the hand-out timer is scheduled. A skill effect goes from
// showSkillHit through a table to one placing method, which builds its sprites and tags their
// animation. That tag is how the effect's length gets back to the name banner.
const char* const kHandselTimer = "handselGold";

// Depth of an actor at a map y: lower actors are drawn over higher ones.
int depthOf(const Node* node) {
    // An actor at y -170 gets 320 + 170 = 490 and one at y 100 gets 220, so the lower one is drawn
    // in front. The cast drops fractions, so actors less than one unit apart can share a depth.
    return static_cast<int>(FightScene::kDepthBase - node->getPositionY());
}

void setDepth(Node* node) {
    const int z = depthOf(node);
    // This runs for each actor in every frame, so the order is touched only when the depth has
    // changed.
    if (node->getZOrder() != z) node->setZOrder(z);
}

float windowWidth() {
    return Director::getInstance()->getVisibleSize().width;
}
}  // namespace

FightScene::~FightScene() {
    TextureCache::getInstance()->removeUnused();
}

bool FightScene::initContent() {
    // The layer's origin becomes the window centre, which is why the positions below are small
    // offsets around (0, 0).
    setPosition(GameUtils::getInstance()->getWindowsCenterPosition());
    UserData* user = UserData::getInstance();

    mapNode_ = Node::create();
    mapNode_->setAnchorPoint({0.5f, 0.5f});
    addChild(mapNode_);
    mapPicture_ = Sprite::create(
        assets::battlefieldMap(SceneRule::getInstance()->getSceneImgId(user->getCurrentSceneId())));
    mapPicture_->setPosition(0, 20);
    mapNode_->addChild(mapPicture_);

    role_ = BaseRole::create(user->getCurrentRoleId());
    // Gives up before the facade, the display or the avatar strip is touched. openFightScene
    // checks for a missing layer and leaves the director's scene as it is.
    if (!role_) return false;
    role_->setPosition(0, -170);
    mapNode_->addChild(role_);
    // The facade keeps a weak reference; role_ in this layer is what keeps the warrior alive.
    FightSceneFacade::getInstance()->setRole(role_);

    addChild(FightUI::create());
    // A strip left from a fight that is still being replaced belongs to that fight, not to this one.
    BossAvatarFacade* avatars = BossAvatarFacade::getInstance();
    avatars->removeAll();
    addChild(avatars->setBossAvatar(user->getChapterStatus(user->getCurrentSceneId())));

    scheduleUpdate();
    return true;
}

void FightScene::onEnter() {
    Layer::onEnter();
    NotificationCenter::getInstance()->addObserver(this, notification::kSkillShake,
                                                   [this](const std::string&) { shake(); });
    // Comes after the observer is registered, so a shake posted as early as the start of the fight
    // is heard.
    FightManager::getInstance()->enterFight();
}

void FightScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (UserData::isGuiding()) FightManager::getInstance()->startGuide();
}

// The order matters: observing stops first so no shake reaches a layer being emptied, the soldiers
// leave their manager before the map node is removed, and the facade is released last.
void FightScene::onExit() {
    Layer::onExit();
    NotificationCenter::getInstance()->removeAllObservers(this);
    SoundManager::getInstance()->stopMusic();
    NPCManager::getInstance()->removeAllNpc();
    removeAllChildren();
    FightManager::getInstance()->exitFight();
    FightSceneFacade* facade = FightSceneFacade::getInstance();
    // When one fight replaces another, openFightScene registers the new layer before the old one
    // exits. Clearing without this check would wipe the new fight's layer, map node and warrior
    // from the facade.
    if (facade->getFightScene() == this) facade->clearFightScene();
}

void FightScene::update(float) {
    if (role_) setDepth(role_.get());
    for (const NPCPtr& npc : NPCManager::getInstance()->getAllNpc()) setDepth(npc.get());

    const int gold = UserData::getInstance()->getCurrentMoney();
    // Compares the gold with the flag so that each crossing of the limit acts once: at 49 the
    // timer starts, at 50 it stops, and in the frames between nothing is scheduled again.
    if (gold > kHandselLimit && handsel_) {
        stopHandsel();
    } else if (gold <= kHandselLimit && !handsel_) {
        startHandsel();
    }
}

// --- Gold hand-out ---------------------------------------------------------------------------------

void FightScene::startHandsel() {
    schedule(kHandselTimer, kHandselSeconds, [this](float) { handselGold(); });
    handsel_ = true;
}

void FightScene::stopHandsel() {
    unschedule(kHandselTimer);
    handsel_ = false;
}

void FightScene::handselGold() {
    UserData* user = UserData::getInstance();
    // Checked again when the timer fires, as the gold may have risen since the last update.
    // Starting from 49, one hand-out gives 54, and the hand-out ends.
    if (user->getCurrentMoney() > kHandselLimit) {
        stopHandsel();
        return;
    }
    // Straight into the record: a hand-out is no gain of the fight.
    user->addCurrentMoney(kHandselGold, GoldFlow::handout);
    // Posted after the record has changed, so observers that read the gold get the new total.
    NotificationCenter::getInstance()->post(notification::kUpdateMoney);
    // Its reward coin rises above the gold counter and flies into it, as every payout shows.
    MoneyLayerManager::getInstance()->createMoney(kHandselGold,
                                                  MoneyLayerManager::kCounter + kHandselCoinRise);
}

// --- Shake -----------------------------------------------------------------------------------------

void FightScene::shake() {
    // Each step goes to a fixed offset from the map's rest place, so a shake that overlaps another still ends
    // with the map exactly at rest.
    const Vec2 rest(0, 0);
    // The same offset is used for x and y, so the map swings along a diagonal.
    auto to = [rest](float seconds, float offset) {
        return MoveTo::create(seconds, rest + Vec2(offset, offset));
    };
    // The swings shrink from 8 to 0 over 0.56 seconds in all; the last step has to be 0 to bring
    // the map back to rest.
    mapNode_->runAction(Sequence::create(
        {to(0.08f, 8), to(0.16f, -8), to(0.14f, 6), to(0.08f, -2), to(0.06f, 4), to(0.04f, 0)}));
}

// --- Skill effects ---------------------------------------------------------------------------------

std::shared_ptr<Sprite> FightScene::getSkillHit(int skillId) {
    const std::string stem = ModelRule::getInstance()->getSkillHitFrameName(skillId, false);
    auto animation =
        AnimationUtils::getInstance()->getModelAnimation(skillId, stem.c_str(), stem.c_str(), 0.12f);
    auto sprite = Sprite::createWithSpriteFrameName(stem + "_0000.png");
    auto batch = SpriteBatch::create(ModelRule::getInstance()->getModelPath(skillId) + stem + ".png");
    sprite->setAnchorPoint(SkillRule::getInstance()->getSkillHitAnchorPoint(skillId));
    mapNode_->addChild(batch);
    batch->addChild(sprite);

    // A raw pointer on purpose: the batch owns the sprite and the sprite runs this action, so a
    // shared pointer captured here would make a cycle. Removing the batch takes the sprite with
    // it.
    Node* holder = batch.get();
    auto play = Sequence::create(
        {Animate::create(animation), CallFunc::create([holder] { holder->removeFromParent(); })});
    // showSkillHit finds the sequence by this tag to learn how long the effect lasts; without it
    // the banner would get 0 seconds.
    play->setTag(kSkillHitTag);
    sprite->runAction(play);
    return sprite;
}

namespace {
// Places a hit sprite, flips it and sets the anchor x; its batch takes the z-order.
void place(const SpritePtr& hit, Vec2 at, bool flip, float anchorX, int z) {
    hit->setPosition(at);
    hit->setFlippedX(flip);
    hit->setAnchorPoint({anchorX, hit->getAnchorPoint().y});
    // The batch, not the sprite, is the map node's child, so only its z-order sorts the effect
    // among the actors. The sprite must therefore already have its parent.
    hit->getParent()->setZOrder(z);
}
}  // namespace

SpritePtr FightScene::rowSweepHit(int skillId, Vec2 warrior, int warriorZ) {
    auto first = getSkillHit(skillId);
    auto second = getSkillHit(skillId);
    place(first, warrior, true, 0.1f, warriorZ + 1);
    place(second, warrior, false, 0.9f, warriorZ + 1);
    return first;
}

SpritePtr FightScene::areaBlastHit(int skillId, Vec2 warrior, int warriorZ) {
    auto hit = getSkillHit(skillId);
    place(hit, warrior, false, hit->getAnchorPoint().x, warriorZ + 1);
    return hit;
}

// Ignores the warrior's place: the halves join at x 0, one ending there with anchor 1 and the
// mirrored one starting there with anchor 0. The depth 480 is that of an actor at y -160, since
// 320 + 160 = 480.
SpritePtr FightScene::budgetedSweepHit(int skillId, Vec2, int) {
    auto first = getSkillHit(skillId);
    auto second = getSkillHit(skillId);
    place(first, {0, -160}, false, 1, 480);
    place(second, {0, -160}, true, 0, 480);
    return first;
}

// The depth matches the place, 320 + 260 = 580, so actors standing higher than y -260 are drawn
// behind the effect.
SpritePtr FightScene::freezeHit(int skillId, Vec2, int) {
    auto hit = getSkillHit(skillId);
    place(hit, {0, -260}, false, hit->getAnchorPoint().x, 580);
    return hit;
}

// Three copies are staggered left, right, left down the field, with the outer two flipped. They
// start together with equal length, so the first one serves for timing.
SpritePtr FightScene::doubleRowHit(int skillId, Vec2, int) {
    const Vec2 places[] = {{-100, -100}, {100, -200}, {-100, -300}};
    SpritePtr timed;
    for (int i = 0; i < 3; ++i) {
        auto hit = getSkillHit(skillId);
        place(hit, places[i], i != 1, hit->getAnchorPoint().x, 580);
        if (!timed) timed = hit;
    }
    return timed;
}

// Plays an opening, four rounds of a loop, and the opening backwards as the close. It builds its
// own sprite instead of using getSkillHit, so it has to set the tag itself, and with no batch
// around it the sprite can remove itself.
SpritePtr FightScene::whirlwindHit(int skillId, Vec2, int) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "%d_skill_hit", skillId);
    AnimationUtils* animations = AnimationUtils::getInstance();
    auto opening = animations->getModelAnimation(skillId, stem, stem, 0.12f, 0, 16);
    auto loop = animations->getAnimation(stem, 0.12f, 17, 20);
    auto closing = Animation::create(
        std::vector<SpriteFramePtr>(opening->frames.rbegin(), opening->frames.rend()), 0.12f);
    // Starts without a picture; the opening animation supplies the frames.
    auto whirl = Sprite::create();
    whirl->setAnchorPoint(SkillRule::getInstance()->getSkillHitAnchorPoint(skillId));
    whirl->setPosition(0, -255);
    mapNode_->addChild(whirl);
    auto play = Sequence::create({Animate::create(opening), Repeat::create(Animate::create(loop), 4),
                                  Animate::create(closing), RemoveSelf::create()});
    play->setTag(kSkillHitTag);
    whirl->runAction(play);
    return whirl;
}

void FightScene::showSkillHit(int skillId) {
    using HitEffect = SpritePtr (FightScene::*)(int skillId, Vec2 warrior, int warriorZ);
    static constexpr std::pair<SkillId, HitEffect> kEffects[] = {
        {SkillId::rowSweep, &FightScene::rowSweepHit},
        {SkillId::areaBlast, &FightScene::areaBlastHit},
        {SkillId::budgetedSweep, &FightScene::budgetedSweepHit},
        {SkillId::freeze, &FightScene::freezeHit},
        {SkillId::doubleRow, &FightScene::doubleRowHit},
        {SkillId::whirlwind, &FightScene::whirlwindHit}};
    // Adding a skill without an entry in this table stops the build here.
    static_assert(coversEverySkill(kEffects));
    const Vec2 warrior = role_ ? role_->getPosition() : Vec2();
    const int warriorZ = role_ ? role_->getZOrder() : 0;
    // The sprite whose tagged action times the banner.
    SpritePtr timed;
    // An id with no entry shows no effect, and the banner is still requested, with 0 seconds.
    if (const auto* entry = findSkill(kEffects, skillId))
        timed = (this->*entry->second)(skillId, warrior, warriorZ);
    float seconds = 0;
    if (timed) {
        // Only finite actions have a duration, hence the cast; for a sequence it is the sum of its
        // steps.
        if (auto* action = dynamic_cast<FiniteTimeAction*>(timed->getActionByTag(kSkillHitTag))) {
            seconds = action->getDuration();
        }
    }
    showSkillName(skillId, seconds);
}

void FightScene::showSkillName(int skillId, float seconds) {
    NoticeManager::getInstance()->showNotice({windowWidth() / 2, kSkillNameY}, seconds,
                                             assets::kSkillBannerImage, assets::kSkillNameFont,
                                             SkillRule::getInstance()->getSkillName(skillId), {0, 0});
}

Vec2 FightScene::angerTarget(float w) {
    // Both targets lie 240 in from the right edge, measured from the centre: 1136 / 2 - 328 = 240
    // and 960 / 2 - 240 = 240. A width other than 1136 gets the second target.
    return w == 1136 ? Vec2(328, -200) : Vec2(240, -200);
}

void FightScene::showAngerEffect(NPC* npc) {
    if (!npc) return;
    auto particle = ParticleManager::getInstance()->getParticleByName(assets::kAngerParticle.name);
    // Without the particle the effect is simply skipped.
    if (!particle) return;
    const Vec2 start = npc->getPosition() + Vec2(0, 100);
    const Vec2 target = angerTarget(windowWidth());
    particle->setPosition(start);
    mapNode_->addChild(particle, kAngerZOrder);
    // Dividing by the speed keeps the pace equal for near and far soldiers: from (28, 200) to
    // (328, -200) is 500 units, about 0.83 seconds. The pause keeps the particle at the gauge for
    // another half second before it is removed.
    particle->runAction(Sequence::create({MoveTo::create(start.distance(target) / kAngerSpeed, target),
                                          DelayTime::create(0.5f), RemoveSelf::create()}));
}
