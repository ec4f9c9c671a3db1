// The fight layer, the warrior and the overlay hooks of the running fight.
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

bool FightSceneFacade::init() {
    installHooks();
    return true;
}

void FightSceneFacade::installHooks() {
    FightSceneHooks& h = getHooks();
    h.getFightLayer = [this] { return getFightScene(); };
    h.getRole = [this] { return getRole(); };
    h.addNpcToScene = [this](const std::shared_ptr<NPC>& npc) { addNpcToScene(npc); };
    h.showCombo = [](int multiple) { ComboManager::getInstance()->showCombo(multiple); };

    h.setBossAvatar = [](int chapterStatus) {
        BossAvatarFacade::getInstance()->setBossAvatar(chapterStatus);
    };
    h.showBossAvatar = [](int id, BossStatus status) {
        BossAvatarFacade::getInstance()->showBossAvatar(id, status);
    };
    h.resetBossStatus = [] { BossAvatarFacade::getInstance()->resetBossStatus(); };
    h.pauseBossAvatars = [] { BossAvatarFacade::getInstance()->pause(); };
    h.resumeBossAvatars = [] { BossAvatarFacade::getInstance()->resume(); };

    h.openBossLottery = [] { BossLotteryFacade::getInstance()->open(); };
    h.getBossMultiple = [] { return BossLotteryFacade::getInstance()->getBossMultiple(); };
    h.setBossMultiple = [](int m) { BossLotteryFacade::getInstance()->setBossMultiple(m); };

    h.showGainGold = [](int gold) { GainGoldFacade::getInstance()->showGainGold(gold); };
    h.showGoldPot = [] { GoldPotFacade::getInstance()->showGoldPot(); };

    h.showMoney = [](Vec2 point, int amount) { MoneyLayerManager::getInstance()->showMoney(point, amount); };
    h.createReduceMoney = [](int amount) { MoneyLayerManager::getInstance()->createReduceMoney(amount); };
    h.showLossAt = [](Vec2 point, int amount) {
        MoneyLayerManager::getInstance()->showLossAt(point, amount);
    };

    h.startTask = [] { TaskFacade::getInstance()->startTask(); };
    h.cancelTaskTimers = [] { TaskFacade::getInstance()->cancelTimers(); };
    h.closeTask = [] { TaskFacade::getInstance()->closeTask(); };
    h.pauseTask = [] { TaskFacade::getInstance()->pause(); };
    h.resumeTask = [] { TaskFacade::getInstance()->resume(); };
    h.addFinishNum = [](int soldierId) { TaskFacade::getInstance()->addFinishNum(soldierId); };

    h.showNotice = [](Vec2 position, float delay, const std::string& background, const std::string& font,
                      const std::string& text, Vec2 textOffset) {
        NoticeManager::getInstance()->showNotice(position, delay, background, font, text, textOffset);
    };

    h.showSkillHit = [this](int skillId) {
        if (auto* scene = dynamic_cast<FightScene*>(getFightScene())) scene->showSkillHit(skillId);
    };
    h.showAngerEffect = [this](NPC* npc) {
        if (auto* scene = dynamic_cast<FightScene*>(getFightScene())) scene->showAngerEffect(npc);
    };
}

void FightSceneFacade::openFightScene() {
    auto layer = FightScene::create();
    if (!layer) {
        ENGINE_LOG("FightSceneFacade: the fight for battlefield %d and warrior %d could not be built",
                   UserData::getInstance()->getCurrentSceneId(), UserData::getInstance()->getCurrentRoleId());
        return;
    }
    auto scene = Scene::create();
    scene->addChild(layer);
    setFightScene(layer, layer->getMapNodeShared());
    Director* director = Director::getInstance();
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

bool FightSceneFacade::chooseFight(int sceneId, int roleId) {
    const std::vector<int> scenes = SceneRule::getInstance()->getAllSceneId();
    if (std::find(scenes.begin(), scenes.end(), sceneId) == scenes.end()) {
        ENGINE_LOG("FightSceneFacade: no battlefield %d", sceneId);
        return false;
    }
    RoleRule* roles = RoleRule::getInstance();
    UserData* user = UserData::getInstance();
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
    mapNode_ = mapNode ? mapNode : layer;
}

Node* FightSceneFacade::getFightScene() const {
    return layer_.lock().get();
}

void FightSceneFacade::clearFightScene() {
    layer_.reset();
    mapNode_.reset();
    role_.reset();
    kept_.clear();
}

void FightSceneFacade::addNpcToScene(const std::shared_ptr<NPC>& npc) {
    if (!npc || layer_.expired()) return;
    if (auto map = mapNode_.lock()) map->addChild(npc);
}

void FightSceneFacade::setRole(const std::shared_ptr<BaseRole>& role) {
    role_ = role;
}

BaseRole* FightSceneFacade::getRole() const {
    return role_.lock().get();
}

void FightSceneFacade::showAngerEffect(NPC* npc) {
    if (layer_.expired()) return;
    FightSceneHooks::call(getHooks().showAngerEffect, npc);
}
