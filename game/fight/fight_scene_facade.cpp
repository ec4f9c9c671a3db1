// The fight layer and the warrior of the running fight, and the calls of the rules handed to its overlays.
#include "game/fight/fight_scene_facade.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/data/role_rule.h"
#include "game/data/scene_rule.h"
#include "game/fight/boss_avatar_facade.h"
#include "game/fight/boss_lottery_facade.h"
#include "game/fight/combo_manager.h"
#include "game/fight/fight_scene.h"
#include "game/fight/gain_gold_facade.h"
#include "game/fight/gold_pot_facade.h"
#include "game/fight/money_layer_manager.h"
#include "game/fight/task_facade.h"
#include "game/record/user_data.h"
#include "game/rules/base_role.h"
#include "game/rules/npc.h"
#include "game/ui/notice_manager.h"

using namespace engine;

// Connects the battle rules to the running fight: init installs this object as the fight, boss and
// task view, and calls made on those views are passed on to the fight layer or to the overlay's
// own singleton. A fight opens in two steps, chooseFight writing the battlefield and warrior into
// the user record and openFightScene building the layer from that record. The layer, map node and
// warrior are held weakly, so the scene decides how long they live. FightScene registers its
// warrior while being built and clears the references when it leaves.
bool FightSceneFacade::init() {
    FightView::install(this);
    BossView::install(this);
    TaskView::install(this);
    return true;
}

// Withdraws from all three views, so the rules keep no pointer to a destroyed object.
FightSceneFacade::~FightSceneFacade() {
    FightView::uninstall(this);
    BossView::uninstall(this);
    TaskView::uninstall(this);
}

void FightSceneFacade::openFightScene() {
    // The layer reads its battlefield and warrior from the user record, so both must be set before
    // this call.
    auto layer = FightScene::create();
    if (!layer) {
        ENGINE_LOG("FightSceneFacade: the fight for battlefield %d and warrior %d could not be built",
                   UserData::getInstance()->getCurrentSceneId(), UserData::getInstance()->getCurrentRoleId());
        return;
    }
    auto scene = Scene::create();
    scene->addChild(layer);
    // Must come before the director gets the scene. Entering the layer starts the battle rules,
    // and addNpcToScene drops soldiers while no layer is registered; the fight being replaced also
    // compares itself with this reference when it exits.
    setFightScene(layer, layer->getMapNodeShared());
    Director* director = Director::getInstance();
    // A director without a scene has nothing to replace, so the first scene has to be run instead.
    if (director->hasScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

bool FightSceneFacade::openFightDirect(int sceneId, int roleId) {
    if (!chooseFight(sceneId, roleId)) return false;
    openFightScene();
    return getFightScene() != nullptr;
}

// Checks both ids before writing either, so a refused choice leaves the user record as it was.
bool FightSceneFacade::chooseFight(int sceneId, int roleId) {
    const std::vector<int> scenes = SceneRule::getInstance()->getAllSceneId();
    if (std::find(scenes.begin(), scenes.end(), sceneId) == scenes.end()) {
        ENGINE_LOG("FightSceneFacade: no battlefield %d", sceneId);
        return false;
    }
    RoleRule* roles = RoleRule::getInstance();
    UserData* user = UserData::getInstance();
    // An id of 0 means no preference: the current warrior is taken, or the first free one if there
    // is none. With no current warrior and free ones 3 and 5, it becomes 3. The result still has
    // to pass the check below.
    if (roleId == 0) {
        roleId = user->getCurrentRoleId();
        const std::vector<int> free = roles->getFreeRolesVector();
        if (roleId == 0 && !free.empty()) roleId = free.front();
    }
    const std::vector<int> all = roles->getAllRoleId();
    if (std::find(all.begin(), all.end(), roleId) == all.end()) {
        ENGINE_LOG("FightSceneFacade: no warrior %d", roleId);
        return false;
    }
    user->setCurrentRoleId(roleId);
    user->setCurrentSceneId(sceneId);
    return true;
}

void FightSceneFacade::setFightScene(const std::shared_ptr<Node>& layer,
                                     const std::shared_ptr<Node>& mapNode) {
    layer_ = layer;
    // Without a map node of its own, the layer itself takes the soldiers.
    mapNode_ = mapNode ? mapNode : layer;
}

Node* FightSceneFacade::getFightScene() const {
    // The temporary shared pointer ends with this line, so the result is null once the layer is
    // gone and should be used at once, not stored.
    return layer_.lock().get();
}

// Called by the layer as it exits. From then on getFightScene and getRole return null and the
// calls that need the layer do nothing.
void FightSceneFacade::clearFightScene() {
    layer_.reset();
    mapNode_.reset();
    role_.reset();
    kept_.clear();
}

void FightSceneFacade::addNpcToScene(const std::shared_ptr<NPC>& npc) {
    // A soldier arriving when no fight is registered is dropped without a message.
    if (!npc || layer_.expired()) return;
    if (auto map = mapNode_.lock()) map->addChild(npc);
}

void FightSceneFacade::setRole(const std::shared_ptr<BaseRole>& role) {
    role_ = role;
}

BaseRole* FightSceneFacade::getRole() const {
    return role_.lock().get();
}

void FightSceneFacade::showSkillHit(int skillId) {
    // setFightScene accepts a plain node, so the cast covers two cases: another kind of layer and
    // no layer at all both give null, and the call does nothing.
    if (auto* scene = dynamic_cast<FightScene*>(getFightScene())) scene->showSkillHit(skillId);
}

void FightSceneFacade::showAngerEffect(NPC* npc) {
    if (auto* scene = dynamic_cast<FightScene*>(getFightScene())) scene->showAngerEffect(npc);
}

// The coin effects belong to MoneyLayerManager and go straight to it, without a check for a
// registered layer.
void FightSceneFacade::showMoney(Vec2 point, int amount) {
    MoneyLayerManager::getInstance()->showMoney(point, amount);
}

void FightSceneFacade::createReduceMoney(int amount) {
    MoneyLayerManager::getInstance()->createReduceMoney(amount);
}

void FightSceneFacade::showLossAt(Vec2 point, int amount) {
    MoneyLayerManager::getInstance()->showLossAt(point, amount);
}

void FightSceneFacade::showGainGold(int gold) {
    GainGoldFacade::getInstance()->showGainGold(gold);
}

void FightSceneFacade::showGoldPot() {
    GoldPotFacade::getInstance()->showGoldPot();
}

void FightSceneFacade::showCombo(int multiple) {
    ComboManager::getInstance()->showCombo(multiple);
}

void FightSceneFacade::showNotice(Vec2 position, float delay, const std::string& background,
                                  const std::string& font, const std::string& text, Vec2 textOffset) {
    NoticeManager::getInstance()->showNotice(position, delay, background, font, text, textOffset);
}

void FightSceneFacade::setBossAvatar(int chapterStatus) {
    BossAvatarFacade::getInstance()->setBossAvatar(chapterStatus);
}

void FightSceneFacade::showBossAvatar(int soldierId, BossStatus status) {
    BossAvatarFacade::getInstance()->showBossAvatar(soldierId, status);
}

void FightSceneFacade::resetBossStatus() {
    BossAvatarFacade::getInstance()->resetBossStatus();
}

void FightSceneFacade::pauseBossAvatars() {
    BossAvatarFacade::getInstance()->pause();
}

void FightSceneFacade::resumeBossAvatars() {
    BossAvatarFacade::getInstance()->resume();
}

void FightSceneFacade::openBossLottery() {
    BossLotteryFacade::getInstance()->open();
}

// The multiple starts at 1, so a general's gold is unchanged until a different one has been set.
int FightSceneFacade::getBossMultiple() const {
    return BossLotteryFacade::getInstance()->getBossMultiple();
}

// Replaces the kept multiple without a range check; it stays until it is set again or the lottery
// facade is initialised.
void FightSceneFacade::setBossMultiple(int multiple) {
    BossLotteryFacade::getInstance()->setBossMultiple(multiple);
}

void FightSceneFacade::startTask() {
    TaskFacade::getInstance()->startTask();
}

void FightSceneFacade::cancelTaskTimers() {
    TaskFacade::getInstance()->cancelTimers();
}

void FightSceneFacade::closeTask() {
    TaskFacade::getInstance()->closeTask();
}

void FightSceneFacade::pauseTask() {
    TaskFacade::getInstance()->pause();
}

void FightSceneFacade::resumeTask() {
    TaskFacade::getInstance()->resume();
}

void FightSceneFacade::addFinishNum(int soldierId) {
    TaskFacade::getInstance()->addFinishNum(soldierId);
}
