// The battle rules: fight lifecycle, payout controller, accounts, spawning, generals and skills.
#include "game/rules/fight_manager.h"

#include <cmath>
#include <utility>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/notification_center.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/formation_rule.h"
#include "game/data/game_utils.h"
#include "game/data/notification_names.h"
#include "game/data/npc_rule.h"
#include "game/data/role_rule.h"
#include "game/data/scene_rule.h"
#include "game/data/skill_id.h"
#include "game/data/skill_rule.h"
#include "game/data/system_config_rule.h"
#include "game/data/title_rule.h"
#include "game/platform/sound_manager.h"
#include "game/record/sql_manager.h"
#include "game/record/user_data.h"
#include "game/rules/base_role.h"
#include "game/rules/boss_view.h"
#include "game/rules/field_geometry.h"
#include "game/rules/fight_guide.h"
#include "game/rules/fight_view.h"
#include "game/rules/npc.h"
#include "game/rules/npc_manager.h"
#include "game/rules/task_view.h"

using namespace engine;

namespace {
// Keys of the manager's timers under this. The cycle and wave callbacks unschedule their own key
// before arming it again, so a direct call from enterFight cannot leave a second timer of the same
// kind running.
const char* const kCycleTimer = "changeCCP";
const char* const kWaveTimer = "createNpc";
const char* const kSkillNpcTimer = "createSkillNpc";

// Turnover bands of the lifetime gain: up to 1999, 2000 to 4999, 5000 and more.
constexpr int kBand2Gain = 2000;
constexpr int kBand3Gain = 5000;

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
FightView& view() {
    return FightView::installed();
}
BossView& bosses() {
    return BossView::installed();
}
TaskView& tasks() {
    return TaskView::installed();
}
GameUtils* draws() {
    return GameUtils::getInstance();
}
UserData* user() {
    return UserData::getInstance();
}
void post(const char* name) {
    NotificationCenter::getInstance()->post(name);
}
float windowWidth() {
    return Director::getInstance()->getVisibleSize().width;
}
// The soldier layer has its origin at the window centre, so the test is half the window width to
// either side, edges included. With a width of 1000 a soldier at x 500 counts and one still at the
// entry column, x 700, does not; y plays no part.
bool onScreen(const NPC* npc, float w) {
    return npc->getPositionX() >= -w / 2 && npc->getPositionX() <= w / 2;
}
// The banner that announces a general or a troop column.
void showFightNotice(const std::string& text) {
    view().showNotice(Vec2(windowWidth() / 2, 500), 3.0f, assets::kBossNoticeImage, assets::kCommonFont, text,
                      Vec2(-50, -6));
}
}  // namespace

bool FightManager::init() {
    currentRate = 1;
    anger = user()->getAnger();
    bossIndex = 0;
    attackCost = SystemConfigRule::getInstance()->getAttackCost();
    totleCost = user()->getTotleCost();
    totleGain = user()->getTotleGain();
    // changeCCP flips this flag before it sets the cycle's length, so true here makes the first
    // fight open in the false phase. exitFight restores the same starting value.
    somethingGood = true;
    isFighting = false;
    // The lottery's draw depends on the cycle and the anger gauge.
    SystemConfigRule::setFightStateQuery([] {
        // The manager is looked up on each query, so the rule reads the present phase and gauge
        // and not values captured at start-up. getAnger is the filled share of the gauge, not the
        // raw points.
        FightManager* fight = FightManager::getInstance();
        return SystemConfigRule::FightState{fight->getSomethingGood(), fight->getAnger()};
    });
    return true;
}

// --- Lifecycle -------------------------------------------------------------------------------------

void FightManager::enterFight() {
    // Order matters here: the generals are drawn before the avatar strip is built from them, and
    // the status, scene and phase are set before createNpc, which releases the first wave at once.
    SceneRule* scene = SceneRule::getInstance();
    sceneId = user()->getCurrentSceneId();
    // The pool belongs to its battlefield: another battlefield starts from its own list.
    if (sceneId != bossPoolSceneId) {
        bossPool.clear();
        bossPoolSceneId = sceneId;
    }
    // A column or a finished group of an earlier fight must not carry over: this fight draws its own group
    // and starts with the cycle's hit rates.
    troopsAppear = false;
    bossGroupFinished = false;

    selectBossId();
    const int chapterStatus = user()->getChapterStatus(sceneId);
    bosses().setBossAvatar(chapterStatus);
    // The saved status is the id that exitFight stored. If the drawn group holds it, the fight
    // goes on from that general: group {11, 12, 13} with 12 saved gives index 1. Without a match
    // bossIndex keeps its value, which init and exitFight leave at 0.
    for (size_t i = 0; i < currentBosses.size(); ++i) {
        if (currentBosses[i] == chapterStatus) bossIndex = static_cast<int>(i);
    }
    // Must come before createNpc below, which sends no soldiers unless the status is normal.
    bossDeadStatus = Boss_normal;
    formationGroups = scene->getSceneFormationVector(sceneId);
    skillNpcIds = scene->getSkillNpcId(sceneId);
    changeCCP();
    scoreCoefficient = scene->getScoreCoefficient(sceneId);
    cycleCoefficientAddition = scene->getCycleScoreCoefficientAddition(sceneId);
    attackCoefficientAddition = scene->getAttackScoreCoefficientAddition(sceneId);

    // The band is chosen from the recorded gain at entry and fixes scoreVector: 1999 gives band 1,
    // 2000 band 2 and 5000 band 3. Crossing a limit during play does not reload the scores here;
    // the next enterFight does.
    const int gain = user()->getTotleGain();
    const int band = gain >= kBand3Gain ? 3 : gain >= kBand2Gain ? 2 : 1;
    scoreVector = scene->getScoreVector(sceneId, band);
    evenStrokes = TitleRule::getInstance()->getEvenStrokes(user()->getTitleLevel());

    createNpc();
    scheduler()->schedule(this, kSkillNpcTimer, 60.0f, [this](float) { createSkillNpc(); });
    // bossGroupFinished was cleared above, so this takes the branch that shows the current
    // general's avatar as normal and does not draw a second group.
    setCreateBossCallSelect();
    NPCManager::getInstance()->startUpdate();
    mustHitbale = false;
    currentRate = scene->getSceneMagnification(sceneId);
    ENGINE_LOG("场景倍率:%d", currentRate);
    // The tracks are picked once per fight, so that setTroopsAppear(false) returns to the same
    // fight music after a column has gone.
    fightMusicIndex = 1 + draws()->getRandom(assets::kMusicVariants);
    bossMusicIndex = 1 + draws()->getRandom(assets::kMusicVariants);
    troopsMusicIndex = 1 + draws()->getRandom(assets::kMusicVariants);
    SoundManager::getInstance()->playFightMusic(fightMusicIndex);
    isFighting = true;
    tasks().startTask();
    // The tutorial can end under its closing notice: the real fight waits until the notice is gone.
    if (pauseDepth > 0) holdFight();
}

void FightManager::exitFight() {
    // Has to be stored before bossIndex goes back to 0 below, or the first general of the group
    // would be saved in place of the current one.
    user()->setChapterStatus(sceneId, getCurrentBossId());
    tasks().cancelTaskTimers();
    scheduler()->unscheduleAll(this);
    bossIndex = 0;
    currentRate = 1;
    somethingGood = true;
    NPCManager::getInstance()->stopUpdate();
    // A fight left under a pausing overlay leaves no pause behind for the next one.
    if (pauseDepth > 0) {
        scheduler()->resumeTarget(this);
        NPCManager::getInstance()->endPauseHold();
    }
    pauseDepth = 0;
    isFighting = false;
    if (UserData::isGuiding()) {
        FightGuide::installed().setIsGuiding(false);
        reloadAccounts();
    }
}

void FightManager::reloadAccounts() {
    user()->reloadData();
    // The accounts kept here follow the record back, so the practice play leaves no trace in the lifetime
    // totals (and through them in the payout ratio and the turnover band) or in the anger.
    totleCost = user()->getTotleCost();
    totleGain = user()->getTotleGain();
    anger = user()->getAnger();
}

// Pauses nest through pauseDepth. With two overlays the first call goes 0 to 1 and stops the
// fight, the second just counts to 2; the first resume drops to 1 and changes nothing, the second
// reaches 0 and restarts it. Outside a fight the short circuit leaves the depth untouched.
void FightManager::pauseFight() {
    if (!isFighting || pauseDepth++ > 0) return;
    NPCManager::getInstance()->holdForPause();
    holdFight();
}

// Stops the timers, the task and the avatars without touching pauseDepth or the soldiers' hold.
// enterFight can therefore call it for a pause that has already been counted, after scheduling new
// timers.
void FightManager::holdFight() {
    scheduler()->pauseTarget(this);
    if (Node* layer = view().getFightScene()) scheduler()->pauseTarget(layer);
    tasks().pauseTask();
    bosses().pauseBossAvatars();
    // Nothing is written while the fight stands still: a good moment to start the record's log over.
    SQLManager::getInstance()->checkpointSoon();
}

// A resume without a matching pause is ignored, since depth 0 returns before the decrement; the
// depth cannot go negative. What follows undoes pauseFight and holdFight step by step.
void FightManager::resumeFight() {
    if (!isFighting || pauseDepth == 0 || --pauseDepth > 0) return;
    NPCManager::getInstance()->endPauseHold();
    scheduler()->resumeTarget(this);
    if (Node* layer = view().getFightScene()) scheduler()->resumeTarget(layer);
    tasks().resumeTask();
    bosses().resumeBossAvatars();
}

// Turns the running fight into the practice. Removing the timers stops the phase cycle, the waves
// and the skill soldiers until endGuide calls enterFight, which arms them again. The practice
// money of 500 is replaced when reloadAccounts reads the record back.
void FightManager::startGuide() {
    FightGuide::installed().setIsGuiding(true);
    user()->setCurrentMoney(500);
    post(notification::kUpdateMoney);
    scheduler()->unscheduleAll(this);
    tasks().cancelTaskTimers();
    accelerateAll();
    bosses().pauseBossAvatars();
    tasks().closeTask();
}

// The order carries the accounts: field and strike are cleared before the record is reloaded, and
// the reload comes before enterFight, which reads the gain band from it. Guiding must also be off
// by then, because createNpc sends nobody while it runs. The notifications follow the reload so
// that listeners read the restored values.
void FightManager::endGuide() {
    // The practice soldiers go at once: walking off they could still strike or fall and pay into the real
    // record.
    NPCManager::getInstance()->clearField();
    if (BaseRole* role = getRole()) role->cancelStrike();
    FightGuide::installed().setIsGuiding(false);
    reloadAccounts();
    bosses().resumeBossAvatars();
    post(notification::kUpdateIntegral);
    post(notification::kUpdateMoney);
    enterFight();
}

// --- Payout controller -----------------------------------------------------------------------------

int FightManager::drawCycleSeconds(int minSeconds, int maxSeconds) {
    // An equal or reversed range yields the minimum and keeps a zero or negative count from
    // reaching getRandom. Limits of 30 and 50 give 30 + getRandom(20).
    if (maxSeconds <= minSeconds) return minSeconds;
    return minSeconds + draws()->getRandom(maxSeconds - minSeconds);
}

// Switches between the two payout phases and arms the next switch. The length is drawn from the
// range of the phase just entered, so the flip has to precede the draw.
void FightManager::changeCCP() {
    scheduler()->unschedule(this, kCycleTimer);
    somethingGood = !somethingGood;
    SystemConfigRule* config = SystemConfigRule::getInstance();
    const int seconds = somethingGood ? drawCycleSeconds(config->getScoreConversionCycleMinTime(),
                                                         config->getScoreConversionCycleMaxTime())
                                      : drawCycleSeconds(config->getLoseScoreConversionCycleMinTime(),
                                                         config->getLoseScoreConversionCycleMaxTime());
    scheduler()->schedule(this, kCycleTimer, static_cast<float>(seconds), [this](float) { changeCCP(); });
}

// Decides one whole stroke, not single soldiers. The first rule that applies wins: the forced hit
// set by the freeze skill, then the troops' rate while a column is out, then the rate of the
// current phase.
bool FightManager::attackNpcSuccess() {
    if (mustHitbale) return true;
    SceneRule* scene = SceneRule::getInstance();
    float p;
    if (troopsAppear) {
        p = scene->getTroopsHitRate(sceneId);
    } else if (somethingGood) {
        p = scene->getSceneScoreHitRate(sceneId);
    } else {
        p = scene->getSceneLoseHitRate(sceneId);
    }
    return draws()->getRandomFromFloat(p);
}

// Builds rows of {score, chance} by pairing each score with the weight of its mirror image in the
// list. {10, 20, 70} sums to 100 and gives 10 a chance of 0.7, 20 of 0.2 and 70 of 0.1, so in an
// ascending list high scores are rare. An empty list or a zero sum returns an empty table, which
// avoids dividing by zero.
std::vector<std::vector<float>> FightManager::gainScoreTable(const std::vector<int>& scores) {
    int sum = 0;
    for (int s : scores) sum += s;
    std::vector<std::vector<float>> table;
    if (sum == 0) return table;
    const size_t n = scores.size();
    table.reserve(n);
    for (size_t j = 0; j < n; ++j) {
        table.push_back(
            {static_cast<float>(scores[j]), static_cast<float>(scores[n - 1 - j]) / static_cast<float>(sum)});
    }
    return table;
}

int FightManager::getGainScore() {
    return draws()->getRandomFromVector(gainScoreTable(scoreVector));
}

// The fraction is cut off, not rounded: a score of 7 at coefficient 1.5 gives 10.
int FightManager::strokeBudget(int gainScore, float coefficient) {
    return static_cast<int>(static_cast<float>(gainScore) * coefficient);
}

// The share of spending in the lifetime turnover, which lifts the stroke budget for a player who
// has spent more than he gained. Cost 300 and gain 100 give 300 / 401, about 0.75. The added 1
// keeps a fresh record with both totals at 0 from dividing by zero.
float FightManager::getACP() const {
    return static_cast<float>(totleCost) / static_cast<float>(totleGain + totleCost + 1);
}

std::vector<int> FightManager::getDebugInfo() const {
    return {lastHitSuccess ? 1 : 0, gainScore, somethingGood ? 1 : 0};
}

// --- Strokes and accounts --------------------------------------------------------------------------

void FightManager::roleAttack_new(int multiple) {
    attackMultiple = multiple;
    lastHitSuccess = attackNpcSuccess();

    // The victims get their own pointers first, because all is a reference to the manager's list
    // and the blows below should not depend on that list staying unchanged.
    std::vector<NPCPtr> victims;
    if (BaseRole* role = getRole()) {
        const Rect strike = role->getAttackRect();
        const std::vector<NPCPtr>& all = NPCManager::getInstance()->getAllNpc();
        for (size_t i = all.size(); i-- > 0;) {
            if (attackabel(all[i]->getHurtRect(), strike)) victims.push_back(all[i]);
        }
    }

    gainScore = 0;
    int budget = 0;
    if (lastHitSuccess) {
        gainScore = getGainScore();
        // The multiplier adds up from the scene, the good phase and the spending share. Score 20
        // with coefficient 1.0, a phase addition of 0.25 and an ACP of 0.5 times 0.5 gives 20 *
        // 1.5, a budget of 30.
        float c = scoreCoefficient;
        if (somethingGood) c += cycleCoefficientAddition;
        c = c + getACP() * attackCoefficientAddition;
        budget = strokeBudget(gainScore, c);
    }

    int killed = 0;
    NPCRule* rule = NPCRule::getInstance();
    for (const NPCPtr& npc : victims) {
        const int m = rule->getNpcMoney(npc->getNpcId());
        // A soldier too dear for what is left is merely hurt, and a cheaper one after him can
        // still fall. With a budget of 30 and values 20, 15 and 10 in this order, the first and
        // third are taken. After a failed draw the whole group gets playHurt(false).
        if (lastHitSuccess && killed + m <= budget) {
            killed += m;
            npc->playHurt(true);
        } else {
            npc->playHurt(false);
        }
    }

    // addMoney applies currentRate itself, so it is left out of the amount. Cost 10, multiple 2
    // and rate 5 pass -20 and take 100 from the player.
    addMoney(-attackCost * attackMultiple, GoldFlow::strikes);
    totleCost += attackCost * currentRate;
    user()->setTotleCost(totleCost);
    post(notification::kUpdateMoney);
    post(notification::kDebugInfo);
    // The threshold is compared with the plain sum of soldier values; the rate and the multiple
    // enter just the number shown.
    if (killed >= kBigWin) view().showGainGold(killed * currentRate * attackMultiple);
    if (!victims.empty()) view().showCombo(attackMultiple);
}

// Covers a stroke at the stored multiple, while enoughMoneyForStroke asks for a single one. Cost
// 10, rate 5 and multiple 3 need 150 here and 50 there.
bool FightManager::enoughMoney() const {
    return user()->getCurrentMoney() >= attackCost * currentRate * attackMultiple;
}

bool FightManager::enoughMoneyForStroke() const {
    return user()->getCurrentMoney() >= attackCost * currentRate;
}

// Callers pass amounts for rate 1; the sign picks spending or earning, and 0 goes the spending
// way. Earnings also raise the lifetime gain, which lowers getACP, whereas the lifetime cost is
// kept by roleAttack_new.
void FightManager::addMoney(int amount, GoldFlow flow) {
    amount *= currentRate;
    if (amount <= 0) {
        user()->costCurrentMoney(-amount, flow);
    } else {
        totleGain += amount;
        user()->setTotleGain(totleGain);
        user()->addCurrentMoney(amount, flow);
    }
    post(notification::kUpdateMoney);
}

void FightManager::addIntegral(int amount) {
    user()->setCurrentIntegral(user()->getCurrentIntegral() + amount);
    post(notification::kUpdateIntegral);
    // Read again after the points are stored, since the title level the strokes depend on may have
    // moved with them.
    evenStrokes = TitleRule::getInstance()->getEvenStrokes(user()->getTitleLevel());
}

void FightManager::addAnger(int amount) {
    anger += amount;
    user()->setAnger(anger);
}

// Without a warrior on the field the record's current role stands in, so the gauge and its cost
// can still be read.
int FightManager::warriorSkillId() const {
    const BaseRole* role = getRole();
    return RoleRule::getInstance()->getRoleSkillId(role ? role->getRoleId() : user()->getCurrentRoleId());
}

int FightManager::skillCost() const {
    return SkillRule::getInstance()->getSkillCost(warriorSkillId());
}

// The filled share of the gauge: 30 points against a cost of 120 give 0.25. addAnger sets no upper
// limit, so the result can exceed 1.
float FightManager::getAnger() const {
    return static_cast<float>(anger) / static_cast<float>(skillCost());
}

// More than a test: the change from not full to full adds one to the recorded skill number, which
// createSkillNpc reads. angerReady keeps further calls from counting the same filling again and is
// cleared by the first call that finds the gauge short.
bool FightManager::enoughAnger() {
    if (anger < skillCost()) {
        angerReady = false;
        return false;
    }
    // Written when the gauge fills, not on every frame it stays full.
    if (!angerReady) user()->setSkillNum(user()->getSkillNum() + 1);
    angerReady = true;
    return true;
}

void FightManager::roleSkill() {
    // Emptied before the skill runs, so anger added while it runs counts towards the next filling
    // and is not wiped.
    anger = 0;
    user()->setAnger(0);
    skill(warriorSkillId());
}

BaseRole* FightManager::getRole() const {
    return view().getRole();
}

bool FightManager::attackabel(const Rect& a, const Rect& b) {
    return a.intersectsRect(b);
}

// --- Spawning and generals -------------------------------------------------------------------------

void FightManager::createNpc() {
    scheduler()->unschedule(this, kWaveTimer);
    SystemConfigRule* config = SystemConfigRule::getInstance();
    const int minCount = config->getSentTroopsMinNumber();
    const int count = minCount + draws()->getRandom(config->getSentTroopsMaxNumber() - minCount + 1);
    const int minDelay = config->getSendTroopsMinTime();
    const int delay = minDelay + draws()->getRandom(config->getSendTroopsMaxTime() - minDelay + 1);

    if (!UserData::isGuiding() && bossDeadStatus == Boss_normal) {
        SceneRule* scene = SceneRule::getInstance();
        const std::vector<int> ids = scene->getNpcId(sceneId);
        const std::vector<float> chances = scene->getNpcProbabilitys(sceneId);
        std::vector<std::vector<float>> table;
        for (size_t i = 0; i < ids.size() && i < chances.size(); ++i) {
            table.push_back({static_cast<float>(ids[i]), chances[i]});
        }
        for (int i = 0; i < count; ++i) {
            const int id = draws()->getRandomFromVector(table);
            // A draw in the table's uncovered gap creates nobody.
            if (id != -1) NPCManager::getInstance()->createRandomNpc(id, false);
        }
    }
    scheduler()->scheduleOnce(this, kWaveTimer, static_cast<float>(delay), [this](float) { createNpc(); });
}

void FightManager::createSkillNpc() {
    if (bossDeadStatus != Boss_normal || skillNpcIds.empty()) return;
    // While the recorded skill number is 0 a skill soldier comes without a draw; after that the
    // scene's probability decides.
    const bool spawn = user()->getSkillNum() == 0 ||
                       draws()->getRandomFromFloat(SceneRule::getInstance()->getSkillNpcProbability(sceneId));
    if (!spawn) return;
    NPCManager::getInstance()->createRandomNpc(draws()->getRandomFromVector(skillNpcIds), false);
}

void FightManager::createTroops(int group) {
    troopsAppear = true;
    if (group < 0 || static_cast<size_t>(group) >= formationGroups.size() ||
        formationGroups[static_cast<size_t>(group)].empty()) {
        return;
    }
    FormationRule* formation = FormationRule::getInstance();
    const int formationId = draws()->getRandomFromVector(formationGroups[static_cast<size_t>(group)]);
    const std::vector<int> slots = formation->getFormationNpcVector(formationId);
    const RoleDirection direction =
        draws()->getRandomFromFloat(0.5f) ? RoleDirection::left : RoleDirection::right;
    const bool campaign = formation->getFormationType(formationId) == 1;
    const TroopsType type = campaign ? TroopsType::campaign : TroopsType::patrol;
    const int speed = formation->getFormationSpeed(formationId);
    for (size_t i = 0; i < slots.size(); ++i) {
        // A 0 is an empty place. The slot's own index is passed on, so the gap stays in the
        // formation: {5, 0, 7} creates soldiers at 0 and 2, not at 0 and 1.
        if (slots[i] != 0) {
            NPCManager::getInstance()->createTroopsNPC(slots[i], static_cast<int>(i), direction, speed, type);
        }
    }
    showFightNotice(campaign ? "征战部队出现" : "巡逻部队出现");
    SoundManager::getInstance()->playTroopsMusic(troopsMusicIndex);
}

void FightManager::createBoss() {
    const int id = getCurrentBossId();
    NPCManager::getInstance()->createRandomNpc(id, true);
    showFightNotice(NPCRule::getInstance()->getNpcName(id) + "出现");
    SoundManager::getInstance()->playBossMusic(bossMusicIndex);
    // Last, because the wheel pauses the fight; the general, his notice and his music are already
    // in place by then.
    bosses().openBossLottery();
}

// Deals the next group from the front of the pool, which outlives the group, so generals do not
// return before the list has run through. A list {1, 2, 3, 4, 5} with groups of two gives {1, 2},
// {3, 4}, {5, 1}. An empty list leaves the group empty, and getCurrentBossId then returns 0.
void FightManager::selectBossId() {
    const std::vector<int> all = SceneRule::getInstance()->getSceneBossId(sceneId);
    if (bossPool.empty()) bossPool = all;
    currentBosses.clear();
    const int count = SceneRule::getInstance()->getSceneBossCount(sceneId);
    for (int i = 0; i < count; ++i) {
        // A list that is not a whole number of groups is topped up from its start.
        if (bossPool.empty()) bossPool = all;
        if (bossPool.empty()) break;
        currentBosses.push_back(bossPool.front());
        bossPool.erase(bossPool.begin());
    }
}

// Prepares the next general. After a finished group it draws a new one, which must happen before
// the strip is rebuilt from it; within a group it just marks the current avatar as normal.
void FightManager::setCreateBossCallSelect() {
    if (bossGroupFinished) {
        bosses().resetBossStatus();
        bossGroupFinished = false;
        selectBossId();
        bosses().setBossAvatar(user()->getChapterStatus(sceneId));
    } else {
        bosses().showBossAvatar(getCurrentBossId(), Boss_normal);
    }
}

void FightManager::setBossDeadStatus(BossStatus status) {
    bossDeadStatus = status;
    if (status == Boss_escaped || status == Boss_dead) accelerateAll();
    if (status == Boss_dead) {
        // The avatar is marked before addBossIndex moves on, or the next general would be shown as
        // dead. An escaped general leaves the index alone, so he remains the current one.
        bosses().showBossAvatar(getCurrentBossId(), Boss_dead);
        addBossIndex();
    }
}

void FightManager::setTroopsAppear(bool flag) {
    troopsAppear = flag;
    if (!flag) SoundManager::getInstance()->playFightMusic(fightMusicIndex);
}

// In a group of three the index runs 0, 1, 2 and back to 0, where the finished flag goes up. The
// new group is not drawn here but in setCreateBossCallSelect, and until then the index refers to
// the old group.
void FightManager::addBossIndex() {
    if (static_cast<size_t>(bossIndex + 1) < currentBosses.size()) {
        bossIndex += 1;
    } else {
        bossIndex = 0;
        bossGroupFinished = true;
    }
}

int FightManager::getCurrentBossId() const {
    if (bossIndex < 0 || static_cast<size_t>(bossIndex) >= currentBosses.size()) return 0;
    return currentBosses[static_cast<size_t>(bossIndex)];
}

bool FightManager::isFinalBoss(int id) const {
    return !currentBosses.empty() && id == currentBosses.back();
}

void FightManager::accelerateAll() {
    // A copy of the list, so soldiers that leave the manager during the loop do not disturb the
    // indices. The skills below copy it for the same reason.
    const std::vector<NPCPtr> all = NPCManager::getInstance()->getAllNpc();
    for (size_t i = all.size(); i-- > 0;) all[i]->acceleratedMove();
}

// --- Skills ----------------------------------------------------------------------------------------

void FightManager::skill(int skillId) {
    post(notification::kSkillShake);
    using Operation = void (FightManager::*)();
    static constexpr std::pair<SkillId, Operation> kOperations[] = {
        {SkillId::rowSweep, &FightManager::skill_30001},
        {SkillId::areaBlast, &FightManager::skill_30002},
        {SkillId::budgetedSweep, &FightManager::skill_30003},
        {SkillId::freeze, &FightManager::skill_30004},
        {SkillId::doubleRow, &FightManager::skill_30005},
        {SkillId::whirlwind, &FightManager::skill_30006}};
    static_assert(coversEverySkill(kOperations));
    if (const auto* entry = findSkill(kOperations, skillId)) (this->*entry->second)();
}

int FightManager::getRow(int y) const {
    return FieldGeometry::row(y);
}

void FightManager::showBigWin(int sum, int factor) {
    if (sum >= kBigWin) view().showGainGold(sum * factor);
}

// The value counts only if the blow really left the soldier dead; a survivor adds 0. The callers
// use the sum for the big win sign alone.
int FightManager::killForSum(NPC* npc) {
    npc->playHurt(true);
    return npc->getNpcIsDead() ? NPCRule::getInstance()->getNpcMoney(npc->getNpcId()) : 0;
}

void FightManager::skill_30001() {
    BaseRole* role = getRole();
    if (!role) return;
    const float w = windowWidth();
    const int row = role->getRow();
    const std::vector<NPCPtr> all = NPCManager::getInstance()->getAllNpc();
    int sum = 0;
    for (size_t i = all.size(); i-- > 0;) {
        NPC* npc = all[i].get();
        if (npc->getRow() == row && onScreen(npc, w)) sum += killForSum(npc);
    }
    showBigWin(sum, currentRate);
}

void FightManager::skill_30002() {
    BaseRole* role = getRole();
    if (!role) return;
    // A square of 400 centred on the warrior, tested against each soldier's position and not his
    // hurt rectangle. A warrior at (100, -130) reaches x from -100 to 300 and y from -330 to 70.
    const Rect blast(role->getPositionX() - 200, role->getPositionY() - 200, 400, 400);
    const std::vector<NPCPtr> all = NPCManager::getInstance()->getAllNpc();
    int sum = 0;
    for (size_t i = all.size(); i-- > 0;) {
        NPC* npc = all[i].get();
        if (blast.containsPoint(npc->getPosition())) sum += killForSum(npc);
    }
    showBigWin(sum, currentRate);
}

void FightManager::skill_30003() {
    const std::vector<NPCPtr> all = NPCManager::getInstance()->getAllNpc();
    NPCRule* rule = NPCRule::getInstance();
    int sum = 0;
    for (const NPCPtr& npc : all) {
        const int m = rule->getNpcMoney(npc->getNpcId());
        // Works like the stroke budget with kBigWin as the limit: a soldier who would push the sum
        // past it is merely hurt, and cheaper ones later in the list can still fit. Soldiers off
        // the screen are included.
        if (sum + m <= kBigWin) {
            sum += m;
            npc->playHurt(true);
        } else {
            npc->playHurt(false);
        }
    }
    post(notification::kUpdateMoney);
    post(notification::kDebugInfo);
    showBigWin(sum, currentRate * attackMultiple);
    view().showSkillHit(tableId(SkillId::budgetedSweep));
}

void FightManager::skill_30004() {
    NPCManager::getInstance()->keepAllNpcStop(10);
    view().showSkillHit(tableId(SkillId::freeze));
    // From here attackNpcSuccess succeeds without a draw, though the budget in roleAttack_new
    // still limits who falls. enterFight clears the flag.
    mustHitbale = true;
}

void FightManager::skill_30005() {
    BaseRole* role = getRole();
    if (!role) return;
    const float w = windowWidth();
    const int row = role->getRow();
    // The second row is any of the five other than the warrior's, each equally likely. Drawn directly among
    // the others, since clock-seeded draws repeat within one clock tick and a redraw loop could never end.
    int second;
    if (row >= 1 && row <= 5) {
        // Draws from four numbers and steps over the warrior's row. For row 3, 1 and 2 stay as
        // they are while 3 and 4 become 4 and 5.
        second = 1 + draws()->getRandom(4);
        if (second >= row) second += 1;
    } else {
        second = 1 + draws()->getRandom(5);
    }
    const std::vector<NPCPtr> all = NPCManager::getInstance()->getAllNpc();
    int sum = 0;
    for (size_t i = all.size(); i-- > 0;) {
        NPC* npc = all[i].get();
        const int r = npc->getRow();
        if ((r == row || r == second) && onScreen(npc, w)) sum += killForSum(npc);
    }
    showBigWin(sum, currentRate);
}

void FightManager::skill_30006() {
    const float w = windowWidth();
    const std::vector<NPCPtr> all = NPCManager::getInstance()->getAllNpc();
    NPCRule* rule = NPCRule::getInstance();
    int sum = 0;
    for (size_t i = all.size(); i-- > 0;) {
        NPC* npc = all[i].get();
        if (!onScreen(npc, w)) continue;
        const int m = rule->getNpcMoney(npc->getNpcId());
        // Earlier actions are stopped first so that they do not pull against the flight to the
        // centre.
        npc->stopAll();
        // The flight time follows the distance, so soldiers move at the same 200 units a second:
        // from 400 units away it takes 2 seconds.
        const float seconds = npc->getPosition().length() / 200.0f;
        npc->runAction(
            Sequence::create({Spawn::create({ScaleTo::create(seconds, 0.1f), RotateBy::create(seconds, 1600),
                                             MoveTo::create(seconds, {0, 0})}),
                              RemoveSelf::create()}));
        if (Sprite* body = npc->getSprite()) body->setAnchorPoint(body->getAnchorPoint() + Vec2(0, 0.3f));
        // Leaves the manager's list now, while the node plays its flight and removes itself at the
        // end. The copied list keeps its own pointer to the soldier through this call.
        NPCManager::getInstance()->removeNPC(npc);
        sum += m;
    }
    showBigWin(sum, currentRate);
}

// A soldier's skill runs the same operations as the warrior's but leaves the anger gauge alone and
// plays its sound here.
void FightManager::npcSkill(int skillId) {
    skill(skillId);
    SoundManager::getInstance()->playFightSkill(skillId);
}

void FightManager::npcAttack(NPC* npc) {
    if (!npcCanAttackRole(npc)) return;
    // getRole is used without a check because npcCanAttackRole has just returned false for a
    // missing warrior.
    getRole()->playHurt(npc->getNpcAttackPenalty());
}

// The mirror of the warrior's stroke: here the soldier's attack rectangle must meet the warrior's
// hurt rectangle. A missing warrior or soldier gives false.
bool FightManager::npcCanAttackRole(NPC* npc) const {
    const BaseRole* role = getRole();
    return role && npc && attackabel(role->getHurtRect(), npc->getAttackRect());
}
