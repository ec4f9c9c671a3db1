// The field of soldiers: creation, the periodic check, death booking, freezing and the tutorial waves.
#include "game/rules/npc_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/notification_center.h"
#include "game/data/game_utils.h"
#include "game/data/guide_step.h"
#include "game/data/notification_names.h"
#include "game/data/npc_rule.h"
#include "game/data/skill_id.h"
#include "game/data/system_config_rule.h"
#include "game/record/user_data.h"
#include "game/rules/boss_view.h"
#include "game/rules/field_geometry.h"
#include "game/rules/fight_guide.h"
#include "game/rules/fight_manager.h"
#include "game/rules/fight_view.h"
#include "game/rules/task_view.h"

using namespace engine;

namespace {
const char* const kUpdateTimer = "updateNpcInfo";
const char* const kBookingTimer = "removeNpcHandler";
const char* const kReleaseTimer = "stopHandler";

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
FightView& view() {
    return FightView::installed();
}
FightGuide& guide() {
    return FightGuide::installed();
}
}  // namespace

bool NPCManager::init() {
    allNpc_.clear();
    fallen_.clear();
    falling_.clear();
    stopped_ = false;
    pauseHold_ = false;
    pauseReleases_ = false;
    return true;
}

Vec2 NPCManager::getNPCPosition(int index, RoleDirection direction) {
    return FieldGeometry::entryPosition(index, direction);
}

void NPCManager::startUpdate() {
    scheduler()->schedule(this, kUpdateTimer, 0.3f, [this](float) { updateNpcInfo(); });
}

void NPCManager::stopUpdate() {
    scheduler()->unschedule(this, kUpdateTimer);
}

void NPCManager::addNpc(const NPCPtr& npc, int index) {
    npc->setPosition(getNPCPosition(index, npc->getCurrentDirection()));
    allNpc_.push_back(npc);
    view().addNpcToScene(npc);
    // A general entering under a pause stands with the rest until the fight goes on.
    if (pauseHold_) npc->playStop();
}

void NPCManager::createRandomNpc(int id, bool general) {
    if (stopped_ && !general) return;
    GameUtils* random = GameUtils::getInstance();
    RoleDirection direction = random->getRandomFromFloat(0.5f) ? RoleDirection::left : RoleDirection::right;
    int speed = NPCRule::getInstance()->getNpcSpeed(id);
    int lane = random->getRandom(FieldGeometry::kLaneCount);
    NPCPtr npc = NPC::create(id, direction, speed, general, TroopsType::ordinary);
    if (npc) addNpc(npc, lane);
}

void NPCManager::createTroopsNPC(int id, int index, RoleDirection direction, int speed, TroopsType group) {
    if (stopped_) return;
    NPCPtr npc = NPC::create(id, direction, speed, false, group);
    if (npc) addNpc(npc, index);
}

void NPCManager::removeNPC(NPC* npc) {
    auto it = std::find_if(allNpc_.begin(), allNpc_.end(), [npc](const NPCPtr& p) { return p.get() == npc; });
    if (it == allNpc_.end()) return;
    NPCPtr fallen = *it;
    FightManager* fight = FightManager::getInstance();

    const int money = fallen->getNpcMoney();
    fight->addAnger(fallen->getNpcAnger());
    view().showMoney(fallen->getPosition(), money * fight->getCurrentRate() * fight->getAttackMultiple());
    fallen_.push_back(fallen);
    allNpc_.erase(it);

    const int id = fallen->getNpcId();
    if (fallen->getNpcIsBoss()) {
        fight->setBossDeadStatus(Boss_dead);
        if (fight->isFinalBoss(id)) {
            if (SystemConfigRule::getInstance()->potIsFull()) view().showGoldPot();
            UserData::getInstance()->addFinishChapterTimes(1);
            NotificationCenter::getInstance()->post(notification::kUpdatePot);
        }
    }
    TaskView::installed().addFinishNum(id);
    // Only the scripted skill soldier of the frozen second wave ends its step; a skill soldier left over from
    // the fight the tutorial was started in must not skip steps when it falls earlier.
    if (fallen->getSkillId() != kNoSkillId && guide().guidingAt(GuideStep_skillSoldier)) {
        allNpcStopComplete();
        guide().goToNext();
    }

    scheduler()->unschedule(this, kBookingTimer);
    scheduler()->scheduleOnce(this, kBookingTimer, 0.1f, [this](float) { removeNpcHandler(); });
}

void NPCManager::removeNpcHandler() {
    scheduler()->unschedule(this, kBookingTimer);
    int money = 0;
    int integral = 0;
    std::erase_if(falling_, [](const std::weak_ptr<NPC>& npc) { return npc.expired(); });
    while (!fallen_.empty()) {
        NPCPtr npc = fallen_.back();
        fallen_.pop_back();
        falling_.push_back(npc);
        money += npc->getNpcMoney();
        integral += npc->getNpcIntegral();
        if (npc->getNpcIsBoss()) BossView::installed().setBossMultiple(1);
    }
    FightManager* fight = FightManager::getInstance();
    fight->addMoney(money * fight->getAttackMultiple(), GoldFlow::falls);
    fight->addIntegral(integral);
}

void NPCManager::removeAllNpc() {
    allNpc_.clear();
    falling_.clear();
}

void NPCManager::clearField() {
    scheduler()->unschedule(this, kBookingTimer);
    std::vector<NPCPtr> gone;
    gone.swap(allNpc_);
    gone.insert(gone.end(), fallen_.begin(), fallen_.end());
    fallen_.clear();
    for (const std::weak_ptr<NPC>& npc : falling_) {
        if (NPCPtr body = npc.lock()) gone.push_back(body);
    }
    falling_.clear();
    for (const NPCPtr& npc : gone) {
        npc->stopAll();
        npc->removeFromParent();
    }
}

float NPCManager::leaveX(const NPC& npc) {
    if (!npc.getNpcIsBoss()) return kLeaveX;
    const float visibleEdge = engine::Director::getInstance()->getVisibleSize().width / 2;
    return std::min(kLeaveX, visibleEdge + npc.getHurtRect().size.width / 2);
}

void NPCManager::updateNpcInfo() {
    FightManager* fight = FightManager::getInstance();
    for (size_t i = allNpc_.size(); i-- > 0;) {
        if (i >= allNpc_.size()) continue;
        NPCPtr npc = allNpc_[i];
        const float x = npc->getPositionX();
        const bool left = npc->getCurrentDirection() == RoleDirection::left;
        // A soldier already told to die is being booked; its fall must not be lost at the edge.
        const float edge = leaveX(*npc);
        if (!npc->getNpcIsDead() && ((left && x <= -edge) || (!left && x >= edge))) {
            npc->removeFromParent();
            allNpc_.erase(allNpc_.begin() + static_cast<long>(i));
            if (npc->getNpcIsBoss()) {
                BossView::installed().setBossMultiple(1);
                fight->setBossDeadStatus(Boss_escaped);
            }
            continue;
        }
        const int attackType = npc->getNpcAttackType();
        const bool attacker =
            attackType == 2 || (npc->getNpcTroopsType() == TroopsType::campaign && attackType != 0);
        // A frozen soldier holds still: no attack may start (or land) while the field is frozen.
        if (attacker && !npc->getNpcIsFrozen() && fight->npcCanAttackRole(npc.get())) npc->playAttack();
    }

    if (UserData::isGuiding()) {
        updateGuide();
        return;
    }
    if (!allNpc_.empty()) return;
    const BossStatus status = fight->getBossDeadStatus();
    if (status == Boss_normal) return;
    if (!fight->getTroopsAppear()) {
        fight->createTroops(status == Boss_escaped ? 0 : 1);
    } else {
        fight->setBossDeadStatus(Boss_normal);
        fight->setTroopsAppear(false);
        fight->setCreateBossCallSelect();
    }
}

void NPCManager::updateGuide() {
    FightGuide& tutorial = guide();
    const GuideStep step = tutorial.getCurrentStep();
    const bool reachedCentre = std::any_of(allNpc_.begin(), allNpc_.end(),
                                           [](const NPCPtr& npc) { return npc->getPositionX() <= 0; });
    if (step == GuideStep_begin && allNpc_.empty()) {
        createGuideNpc_1();
    } else if (step == GuideStep_firstWave && reachedCentre) {
        keepAllNpcStop(0);
        tutorial.goToNext();
    } else if (step == GuideStep_gold && allNpc_.empty()) {
        createGuideNpc_2();
    } else if (step == GuideStep_secondWave && reachedCentre) {
        keepAllNpcStop(0);
        for (const NPCPtr& npc : allNpc_) {
            if (npc->getSkillId() == kNoSkillId) continue;
            Vec2 point = npc->getParent() ? npc->getParent()->convertToWorldSpace(npc->getPosition())
                                          : npc->getPosition();
            tutorial.registerPosition(GuideStep_skillSoldier, point);
            break;
        }
        tutorial.goToNext();
    } else if (step == GuideStep_skillRelease && allNpc_.empty()) {
        tutorial.goToNext();
    }
}

void NPCManager::keepAllNpcStop(int seconds) {
    scheduler()->unschedule(this, kReleaseTimer);
    stopped_ = true;
    for (size_t i = allNpc_.size(); i-- > 0;) allNpc_[i]->playStop();
    if (pauseHold_) {
        // Under a pause no release may come by itself: a timed freeze ends with the pause, an open-ended one
        // is its caller's to release.
        pauseReleases_ = seconds >= 1;
        return;
    }
    if (seconds >= 1) {
        scheduler()->scheduleOnce(this, kReleaseTimer, static_cast<float>(seconds),
                                  [this](float) { stopHandler(); });
    }
}

void NPCManager::allNpcStopComplete() {
    stopHandler();
}

void NPCManager::holdForPause() {
    if (pauseHold_) return;
    const bool timedFreeze = scheduler()->isScheduled(this, kReleaseTimer);
    const bool freeField = !stopped_;
    keepAllNpcStop(0);
    pauseHold_ = true;
    pauseReleases_ = freeField || timedFreeze;
}

void NPCManager::endPauseHold() {
    if (!pauseHold_) return;
    pauseHold_ = false;
    if (std::exchange(pauseReleases_, false)) stopHandler();
}

void NPCManager::stopHandler() {
    if (pauseHold_) {
        // Released under a pause: the forced-hit window ends now, the soldiers walk when the pause ends.
        pauseReleases_ = true;
        FightManager::getInstance()->setMustHitbale(false);
        scheduler()->unschedule(this, kReleaseTimer);
        return;
    }
    for (size_t i = allNpc_.size(); i-- > 0;) {
        NPC* npc = allNpc_[i].get();
        if (npc->getNpcStatus() == RoleStatus::die) continue;
        npc->setIsStop(false);
        // A soldier told to die during the freeze is still flinching toward its death; walking would cut it
        // short.
        if (!npc->getNpcIsDead()) npc->playWalk();
    }
    stopped_ = false;
    FightManager::getInstance()->setMustHitbale(false);
    scheduler()->unschedule(this, kReleaseTimer);
}

void NPCManager::createGuideNpc(int id, int index) {
    NPCPtr npc = NPC::create(id, RoleDirection::left, 80, false, TroopsType::ordinary);
    if (npc) addNpc(npc, index);
}

void NPCManager::createGuideNpc_1() {
    if (!guide().guidingAt(GuideStep_begin)) return;
    for (int column = 0; column < 3; ++column) {
        for (int row = 1; row <= 3; ++row) createGuideNpc(10001, 5 * column + row);
    }
    guide().goToNext();
}

void NPCManager::createGuideNpc_2() {
    for (int i = 0; i < 10; ++i) createGuideNpc(10001, i);
    createGuideNpc(10004, 12);
    for (int i = 15; i < 25; ++i) createGuideNpc(10016, i);
    for (int i = 25; i < 35; ++i) createGuideNpc(10010, i);
    guide().goToNext();
}
