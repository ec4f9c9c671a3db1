// The rules of a fight: entering and leaving it, the payout controller that decides whether a strike hits
// and how much it may kill, the gold, integral and anger accounts, the spawning of waves, skill soldiers,
// troop columns and generals, the six skills, and the two rules by which soldiers strike back. It works like
// a coin-operated redemption machine: every strike costs gold, and timed paying and eating cycles with their
// own hit rates decide what comes back.
#pragma once

#include <vector>

#include "engine/core/geometry.h"
#include "game/data/singleton.h"
#include "game/record/gold_ledger.h"
#include "game/rules/boss_status.h"

class BaseRole;
class NPC;

class FightManager : public Singleton<FightManager> {
  public:
    // Strokes and skills whose fallen are worth this much open the big-win pop-up.
    static constexpr int kBigWin = 80;

    // Starting values; runs once, at first use.
    bool init();

    // --- Lifecycle ---------------------------------------------------------------------------------
    // The fight map layer entered the stage (or the tutorial ended): generals, cycles, timers, music.
    void enterFight();
    // The fight map layer left the stage: saves the battlefield's progress and cancels the battle timers.
    void exitFight();
    // Overlays that stop the fight (settings, the lottery, message and notice boxes); nothing outside a
    // fight. Pauses nest: the fight goes on when the last overlay that paused it resumes it.
    void pauseFight();
    void resumeFight();
    bool isFightPaused() const { return pauseDepth > 0; }
    // Switch the running fight into and out of the tutorial.
    void startGuide();
    void endGuide();
    bool getIsFighting() const { return isFighting; }

    // --- Payout controller -------------------------------------------------------------------------
    // Ends the current cycle and starts the next (paying ↔ eating) for a drawn length.
    void changeCCP();
    // The hit toss of one stroke: must-hit mode, then the troop rate, then the cycle's rate.
    bool attackNpcSuccess();
    // The weighted gain-score draw over the turnover band's scores (−1 in the truncation gap).
    int getGainScore();
    // Lifetime cost over lifetime turnover: totleCost / (totleGain + totleCost + 1).
    float getACP() const;
    bool getSomethingGood() const { return somethingGood; }
    int getCurrentRate() const { return currentRate; }
    void setMustHitbale(bool on) { mustHitbale = on; }
    bool getMustHitbale() const { return mustHitbale; }
    // [hit 1/0, gain score, paying cycle 1/0] of the last stroke, for the statistics read-out.
    std::vector<int> getDebugInfo() const;

    // The gain-score table of a score list: entry j is (score j, score n−1−j / sum), so small scores of an
    // ascending list are likely and large ones rare. Empty when the scores sum to nothing.
    static std::vector<std::vector<float>> gainScoreTable(const std::vector<int>& scores);
    // The kill budget of a stroke: gain score × coefficient in single precision, truncated toward zero.
    static int strokeBudget(int gainScore, float coefficient);

    // --- Strokes and accounts ----------------------------------------------------------------------
    // Resolves one stroke of the warrior at chain place multiple: charges it, tosses the hit, and tells each
    // soldier under the stroke to die (while its value fits the budget) or to flinch.
    void roleAttack_new(int multiple);
    void setAttackMultiple(int multiple) { attackMultiple = multiple; }
    int getAttackMultiple() const { return attackMultiple; }
    int getEvenStrokes() const { return evenStrokes; }
    // Whether the gold covers a stroke at the current multiple and rate.
    bool enoughMoney() const;
    // Whether the gold covers the first stroke of a chain at the battlefield's rate (what the attack button
    // offers).
    bool enoughMoneyForStroke() const;
    // Credits (amount > 0) or charges (amount ≤ 0) amount × the battlefield rate, booked to the flow.
    void addMoney(int amount, GoldFlow flow);
    void addIntegral(int amount);
    void addAnger(int amount);
    // Anger over the warrior's skill cost; 1 or more means the skill is ready.
    float getAnger() const;
    // Whether the skill is ready. The record's skill readiness count goes up by one when the gauge becomes
    // ready, not with each answer: the joystick asks every frame, and the count is read only as zero or not.
    bool enoughAnger();
    // Empties the anger and releases the warrior's skill.
    void roleSkill();
    BaseRole* getRole() const;
    // Rectangles intersect unless one lies wholly beside, above or below the other; shared edges intersect.
    static bool attackabel(const engine::Rect& a, const engine::Rect& b);

    int getAngerValue() const { return anger; }
    int getTotleCost() const { return totleCost; }
    int getTotleGain() const { return totleGain; }
    int getGainScoreOfLastStroke() const { return gainScore; }
    bool getLastHitSuccess() const { return lastHitSuccess; }
    const std::vector<int>& getScoreVector() const { return scoreVector; }

    // --- Spawning and generals ---------------------------------------------------------------------
    // One wave of ordinary soldiers, then re-arms its own timer for a drawn delay.
    void createNpc();
    // The 60-second skill soldier.
    void createSkillNpc();
    // A troop column from formation group 0 (after an escape) or 1 (after a kill).
    void createTroops(int group);
    // The current general enters the field and the lottery opens.
    void createBoss();
    // Draws the next group of generals from the pool.
    void selectBossId();
    // Starts the current general's countdown, or begins a new group after a finished one.
    void setCreateBossCallSelect();
    // A general fell (2) or escaped (1): the field clears; or the reset to 0.
    void setBossDeadStatus(BossStatus status);
    BossStatus getBossDeadStatus() const { return bossDeadStatus; }
    void setTroopsAppear(bool flag);
    bool getTroopsAppear() const { return troopsAppear; }
    void addBossIndex();
    // The current general's soldier id (0 without a group).
    int getCurrentBossId() const;
    bool isFinalBoss(int id) const;
    std::vector<int> getCurrentBossVector() const { return currentBosses; }
    int getBossIndex() const { return bossIndex; }
    bool getBossGroupFinished() const { return bossGroupFinished; }

    // --- Skills ------------------------------------------------------------------------------------
    // Shakes the map, then runs skill 30001 … 30006 (any other id only shakes).
    void skill(int skillId);
    void skill_30001();
    void skill_30002();
    void skill_30003();
    void skill_30004();
    void skill_30005();
    void skill_30006();
    // The skill row of a map y: 5 (bottom) … 1 (top), 0 outside the field.
    int getRow(int y) const;
    // A skill soldier's skill, with its sound.
    void npcSkill(int skillId);
    // A soldier's blow lands: the warrior loses the soldier's penalty if still in reach.
    void npcAttack(NPC* npc);
    // Whether the soldier's strike box meets the warrior's hit box.
    bool npcCanAttackRole(NPC* npc) const;

  private:
    friend class Singleton<FightManager>;
    FightManager() = default;

    // Cycle length in seconds: min + a draw below (max − min); the minimum when max does not exceed it.
    int drawCycleSeconds(int minSeconds, int maxSeconds);
    // Opens the big-win pop-up for sum × factor when sum reaches the threshold.
    void showBigWin(int sum, int factor);
    // Tells a soldier to die and returns a fresh draw of its value when it is dead afterwards, else 0.
    int killForSum(NPC* npc);
    // Every soldier on the field hurries off, last to first.
    void accelerateAll();
    // Stops the battle, fight-layer, task and avatar timers (pauseFight has the field held first).
    void holdFight();
    // Reloads the player record after the tutorial, and the accounts kept here with it.
    void reloadAccounts();
    // The skill of the fight's warrior (or of the chosen warrior outside a fight) and its anger cost.
    int warriorSkillId() const;
    int skillCost() const;

    int currentRate = 1;
    int anger = 0;
    bool angerReady = false;  // the last readiness answer was yes (counted once)
    int attackCost = 0;
    int evenStrokes = 1;
    BossStatus bossDeadStatus = Boss_normal;
    bool troopsAppear = false;
    bool bossGroupFinished = false;
    bool mustHitbale = false;
    std::vector<std::vector<int>> formationGroups;
    int bossIndex = 0;
    std::vector<int> bossPool;
    std::vector<int> currentBosses;
    std::vector<int> skillNpcIds;
    int totleCost = 0;
    int totleGain = 0;
    bool somethingGood = true;
    int gainScore = 0;
    bool lastHitSuccess = false;
    float scoreCoefficient = 0;
    float cycleCoefficientAddition = 0;
    float attackCoefficientAddition = 0;
    int attackMultiple = 0;
    std::vector<int> scoreVector;
    int fightMusicIndex = 1;
    int bossMusicIndex = 1;
    int troopsMusicIndex = 1;
    bool isFighting = false;
    // How many overlays hold the fight paused (the soldier manager holds the field meanwhile).
    int pauseDepth = 0;
    // The battlefield of the running fight, and the one the general pool was filled from.
    int sceneId = 0;
    int bossPoolSceneId = 0;
};
