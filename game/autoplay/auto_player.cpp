// The autoplay bot.
#include "game/autoplay/auto_player.h"
#include "game/data/game_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/director.h"
#include "engine/core/notification_center.h"
#include "engine/core/scene.h"
#include "game/data/notification_names.h"
#include "game/fight/boss_lottery.h"
#include "game/fight/fight_scene_facade.h"
#include "game/fight/fight_ui.h"
#include "game/record/user_data.h"
#include "game/rules/base_role.h"
#include "game/rules/boss_view.h"
#include "game/rules/fight_manager.h"
#include "game/rules/npc.h"
#include "game/rules/npc_manager.h"

using namespace engine;

namespace {
// Soldiers that fall this soon after a skill goes off are credited to the skill.
constexpr double kSkillFallSeconds = 0.5;

// A button the bot may press: on stage, shown and enabled.
bool pressable(const Button* button) {
    return button && button->isRunning() && button->isVisibleOnStage() && button->isEnabled();
}

FightUI* findHud(Node* layer) {
    if (!layer) return nullptr;
    for (const NodePtr& child : layer->getChildren()) {
        if (auto* hud = dynamic_cast<FightUI*>(child.get())) return hud;
    }
    return nullptr;
}

int gold() {
    return UserData::getInstance()->getCurrentMoney();
}
}  // namespace

AutoPlayer::~AutoPlayer() {
    stop();
}

void AutoPlayer::start() {
    if (started_) return;
    started_ = true;
    FightManager* fight = FightManager::getInstance();
    lastGold_ = gold();
    lastPot_ = UserData::getInstance()->getPotGold();
    figures_.goldStart = lastGold_;
    figures_.goldLow = lastGold_;
    lastTotleCost_ = fight->getTotleCost();
    totleGainStart_ = fight->getTotleGain();
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification::kUpdateMoney, [this](const std::string&) { onMoney(); });
    center->addObserver(this, notification::kUpdatePot,
                        [this](const std::string&) { lastPot_ = UserData::getInstance()->getPotGold(); });
    center->addObserver(this, notification::kDebugInfo, [this](const std::string&) { onStrike(); });
    center->addObserver(this, notification::kSkillShake,
                        [this](const std::string&) { lastSkillAt_ = figures_.seconds; });
    Director::getInstance()->getScheduler()->scheduleUpdate(this, -1, [this](float dt) { tick(dt); });
}

void AutoPlayer::stop() {
    if (!started_) return;
    started_ = false;
    releaseAll();
    NotificationCenter::getInstance()->removeAllObservers(this);
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void AutoPlayer::onMoney() {
    const int now = gold();
    const int delta = now - lastGold_;
    lastGold_ = now;
    figures_.goldLow = std::min<int64_t>(figures_.goldLow, now);
    // The bowl empties itself as it pays, and nothing else empties it.
    const int pot = UserData::getInstance()->getPotGold();
    if (delta > 0 && pot == 0 && lastPot_ > 0) figures_.wonByBowl += delta;
    lastPot_ = pot;
    if (delta > 0) gained_ += delta;
    if (delta < 0) {
        lost_ -= delta;
        lastDrop_ = -delta;
    }
}

void AutoPlayer::onStrike() {
    // A strike adds to the lifetime cost; the skill that also reports does not.
    FightManager* fight = FightManager::getInstance();
    if (fight->getTotleCost() == lastTotleCost_) return;
    lastTotleCost_ = fight->getTotleCost();
    ++figures_.strikes;
    if (fight->getLastHitSuccess()) ++figures_.hits;
    if (!strikeReachedSoldier()) {
        ++figures_.emptyStrikes;
        figures_.spentOnEmptyStrikes += lastDrop_;
    }
    figures_.spent += lastDrop_;
    lastDrop_ = 0;
}

bool AutoPlayer::strikeReachedSoldier() const {
    const BaseRole* role = FightSceneFacade::getInstance()->getRole();
    if (!role) return false;
    const Rect strike = role->getAttackRect();
    for (const NPCPtr& npc : NPCManager::getInstance()->getAllNpc()) {
        if (FightManager::attackabel(npc->getHurtRect(), strike)) return true;
    }
    return false;
}

AutoplayFigures AutoPlayer::getFigures() const {
    AutoplayFigures f = figures_;
    int64_t lost = lost_;
    int64_t gained = gained_;
    // A change nobody announced yet still counts.
    const int delta = gold() - lastGold_;
    if (delta > 0) gained += delta;
    if (delta < 0) lost -= delta;
    f.battlefield = UserData::getInstance()->getCurrentSceneId();
    f.goldEnd = gold();
    f.wonByFallen = FightManager::getInstance()->getTotleGain() - totleGainStart_;
    f.won = f.wonByFallen + f.wonByBowl;
    // Generals still waiting for their booking count with the multiple they have so far.
    double worth[kSourceCount];
    std::copy(std::begin(sourceWorth_), std::end(sourceWorth_), worth);
    for (const Tracked& t : tracked_) {
        if (t.generalWorth <= 0) continue;
        worth[kGeneral] += t.generalWorth;
        worth[kLottery] += t.generalWorth * (t.multiple - 1);
    }
    const double total = worth[kStrike] + worth[kSkill] + worth[kGeneral] + worth[kLottery];
    if (total > 0) {
        const double scale = static_cast<double>(f.wonByFallen) / total;
        f.wonBySkills = std::llround(worth[kSkill] * scale);
        f.wonByGenerals = std::llround(worth[kGeneral] * scale);
        f.wonByLottery = std::llround(worth[kLottery] * scale);
        f.wonByStrikes = f.wonByFallen - f.wonBySkills - f.wonByGenerals - f.wonByLottery;
    } else {
        f.wonByStrikes = f.wonByFallen;
    }
    f.gifts = gained - f.won;
    // Every fall of the gold in a fight is play's: the strikes and spins counted as they came, and the blows.
    f.blows = lost - f.spent;
    f.spent = lost;
    f.bot = botModelName(model_);
    return f;
}

void AutoPlayer::setKey(Key key, bool down) {
    if (down == (held_.count(key) > 0)) return;
    if (down) {
        held_.insert(key);
    } else {
        held_.erase(key);
    }
    InputEvent ev;
    ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    ev.key = key;
    Director::getInstance()->getInputDispatcher()->dispatch(ev);
}

void AutoPlayer::releaseAll() {
    const std::set<Key> held = held_;
    for (Key key : held) setKey(key, false);
}

void AutoPlayer::tap(Vec2 point) {
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(kTouchId, point);
    touches->touchEnded(kTouchId, point);
}

void AutoPlayer::creditGeneral(const Tracked& t) {
    sourceWorth_[kGeneral] += t.generalWorth;
    sourceWorth_[kLottery] += t.generalWorth * (t.multiple - 1);
}

void AutoPlayer::countFallen() {
    for (const NPCPtr& npc : NPCManager::getInstance()->getAllNpc()) {
        if (trackedAddresses_.insert(npc.get()).second) tracked_.push_back({npc, npc.get(), false});
    }
    const FightManager* fight = FightManager::getInstance();
    const int multiple = BossView::installed().getBossMultiple();
    const bool bySkill = lastSkillAt_ >= 0 && figures_.seconds - lastSkillAt_ <= kSkillFallSeconds;
    for (size_t i = tracked_.size(); i-- > 0;) {
        Tracked& t = tracked_[i];
        std::shared_ptr<NPC> npc = t.npc.lock();
        if (!npc) {
            creditGeneral(t);
            trackedAddresses_.erase(t.address);
            tracked_.erase(tracked_.begin() + static_cast<long>(i));
            continue;
        }
        if (!t.fallen && npc->getNpcIsDead()) {
            t.fallen = true;
            ++figures_.kills;
            // What the fall is worth at the stake and chain place in force; the booking may differ a little,
            // which the scaling to the booked total absorbs.
            const double worth = static_cast<double>(npc->getNpcMoney()) * fight->getCurrentRate() *
                                 fight->getAttackMultiple();
            if (npc->getNpcIsBoss()) {
                ++figures_.generals;
                t.generalWorth = worth / std::max(1, multiple);
            } else {
                sourceWorth_[bySkill ? kSkill : kStrike] += worth;
            }
        }
        // The lottery sets a fallen general's multiple before its gold is booked.
        if (t.generalWorth > 0) t.multiple = std::max(t.multiple, multiple);
    }
}

bool AutoPlayer::playLottery() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (const NodePtr& child : scene->getChildren()) {
        auto* lottery = dynamic_cast<BossLottery*>(child.get());
        if (!lottery || !lottery->isRunning()) continue;
        releaseAll();
        if (lottery->getSpinCount() == 1 && pressable(lottery->getSpinButton())) {
            const int64_t before = lost_;
            tap(tessarind::screenPosition(lottery->getSpinButton()));
            ++figures_.spins;
            figures_.spentOnSpins += lost_ - before;
            figures_.spent += lost_ - before;
            lastDrop_ = 0;
        } else if (lottery->getSpinCount() > 1 && pressable(lottery->getCloseButton())) {
            tap(tessarind::screenPosition(lottery->getCloseButton()));
        }
        return true;
    }
    return false;
}

void AutoPlayer::claimOnlineReward(FightUI* hud) {
    OnlineReward* chest = hud->getOnlineReward();
    if (!chest || !chest->isReady() || !chest->isVisible()) return;
    tap(tessarind::screenPosition(chest->getFrame()));
    ++figures_.claims;
}

bool AutoPlayer::releaseSkill(FightUI* hud, BaseRole* role, float dt) {
    const Button* skill = hud->getJoyStickLayer()->getSkillButton();
    if (skillHeld_ > 0) {
        skillHeld_ += dt;
        const bool released = role->getStatus() == RoleStatus::skill;
        if (released || !skill->isEnabled() || skillHeld_ > kSkillHoldSeconds) {
            setKey(Key::K, false);
            skillHeld_ = 0;
            if (released) ++figures_.skills;
            return false;
        }
        return true;
    }
    // A released skill keeps its anger until its effect goes off; the warrior stands still meanwhile.
    if (role->getStatus() == RoleStatus::skill) return true;
    const bool ready = pressable(skill);
    if (model_ == BotModel::novice ? !novice_.wantsSkill(ready, figures_.seconds) : !ready) return false;
    releaseAll();
    setKey(Key::K, true);
    // Counting from a step's length, so the hold shows as started even on a zero step.
    skillHeld_ = std::max(dt, std::numeric_limits<float>::min());
    return true;
}

BotKeys AutoPlayer::expertKeys(const BaseRole& role) const {
    const Rect strike = role.getAttackRect();
    const Vec2 at = role.getPosition();
    const float halfWidth = Director::getInstance()->getVisibleSize().width / 2;
    BotKeys keys;
    const NPC* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const NPCPtr& npc : NPCManager::getInstance()->getAllNpc()) {
        if (npc->getNpcIsDead()) continue;
        if (FightManager::attackabel(npc->getHurtRect(), strike)) keys.attack = true;
        // Soldiers still outside the window cannot be reached yet.
        if (std::fabs(npc->getPositionX()) > halfWidth) continue;
        const Vec2 d = npc->getPosition() - at;
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < best) {
            best = distance;
            nearest = npc.get();
        }
    }
    if (keys.attack || !nearest) return keys;
    // Stand beside the soldier, facing it, so that it is inside the strike box.
    const float side = nearest->getPositionX() >= at.x ? 1.0f : -1.0f;
    const Vec2 place(nearest->getPositionX() - side * strike.size.width / 2, nearest->getPositionY());
    const float dx = place.x - at.x, dy = place.y - at.y;
    keys.right = dx > kReachX;
    keys.left = dx < -kReachX;
    keys.up = dy > kReachY;
    keys.down = dy < -kReachY;
    // In place but facing away: one step toward the soldier turns the warrior.
    if (!keys.right && !keys.left && !keys.up && !keys.down) (side > 0 ? keys.right : keys.left) = true;
    return keys;
}

void AutoPlayer::holdKeys(const BotKeys& keys) {
    setKey(Key::J, keys.attack);
    setKey(Key::Right, keys.right);
    setKey(Key::Left, keys.left);
    setKey(Key::Up, keys.up);
    setKey(Key::Down, keys.down);
}

void AutoPlayer::tick(float dt) {
    figures_.seconds += static_cast<double>(dt);
    countFallen();
    if (playLottery()) return;
    FightSceneFacade* facade = FightSceneFacade::getInstance();
    BaseRole* role = facade->getRole();
    FightUI* hud = findHud(facade->getFightScene());
    if (!role || !hud) {
        releaseAll();
        return;
    }
    claimOnlineReward(hud);
    if (releaseSkill(hud, role, dt)) return;
    holdKeys(model_ == BotModel::novice ? novice_.play(*role, figures_.seconds) : expertKeys(*role));
}
