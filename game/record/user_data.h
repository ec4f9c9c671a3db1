// The in-memory player record. Every change is written through to the record store at once,
// column by column, except while the tutorial runs: then changes stay in memory and reloadData() puts the
// stored values back when it ends.
#pragma once

#include <cstdint>
#include <string>

#include "game/data/singleton.h"
#include "game/record/gold_ledger.h"

class UserData : public Singleton<UserData> {
  public:
    // Zeroes the members and runs reloadData, which also brings the record store into being.
    bool init();

    // The tutorial guard's question, asked of the installed TutorialState (the guide installs itself when it
    // is created; until then the tutorial is not running and every change is written).
    static bool isGuiding();

    int getTitleLevel() const { return titleLevel_; }
    void setTitleLevel(int v);
    int getCurrentUpgradeIntegral() const { return upgradeIntegral_; }
    void setCurrentUpgradeIntegral(int v);
    int getTotleCost() const { return totleCost_; }
    void setTotleCost(int v);
    int getTotleGain() const { return totleGain_; }
    void setTotleGain(int v);
    int64_t getLastReceiveLoginRewardTime() const { return lastLoginRewardTime_; }
    // Also the mark that a login reward has been taken, which the clock check needs (see reloadData).
    void setLastReceiveLoginRewardTime(int64_t v);
    // True once a login reward has been taken: a mark in the settings, or a login streak above 0 in the
    // record (the record's time alone cannot tell a reward's time from its own creation time).
    bool hasReceivedLoginReward() const;
    int getContinuousDay() const { return continuousDay_; }
    void setContinuousDay(int v);
    int64_t getLastReceiveOnlineRewardTime() const { return lastOnlineRewardTime_; }
    void setLastReceiveOnlineRewardTime(int64_t v);
    int getReceiveOnlineRewardTimes() const { return onlineRewardTimes_; }
    void setReceiveOnlineRewardTimes(int v);
    void addReceiveOnlineRewardTimes(int delta);
    int getSkillNum() const { return skillNum_; }
    void setSkillNum(int v);
    int getWheelTimes() const { return wheelTimes_; }
    void setWheelTimes(int v);
    void addWheelTimes(int delta);
    int getFinishChapterTimes() const { return finishChapterTimes_; }
    void setFinishChapterTimes(int v);
    void addFinishChapterTimes(int delta);
    int getTaskCount() const { return taskCount_; }
    void setTaskCount(int v);
    void addTaskCount(int delta);
    int64_t getReceiveTaskTime() const { return receiveTaskTime_; }
    void setReceiveTaskTime(int64_t v);
    const std::string& getRoles() const { return roles_; }
    void setRoles(const std::string& text);
    // Memory only.
    int getKillBossNum() const { return killBossNum_; }
    void setKillBossNum(int v) { killBossNum_ = v; }
    int getCurrentRoleId() const { return currentRoleId_; }
    void setCurrentRoleId(int v) { currentRoleId_ = v; }
    int getCurrentSceneId() const { return currentSceneId_; }
    void setCurrentSceneId(int v) { currentSceneId_ = v; }

    int getCurrentMoney() const { return gold_; }
    // Sets the gold without booking it anywhere (a new record's start, the tutorial's practice gold).
    void setCurrentMoney(int v);
    // gold += delta, booked to the flow it came from.
    void addCurrentMoney(int delta, GoldFlow flow);
    // gold −= amount (never below 0), the gold actually taken booked to the flow; outside the tutorial
    // writes gold and feeds the whole amount to the bowl.
    void costCurrentMoney(int amount, GoldFlow flow);
    // Where the gold came from and went, as the record sums it.
    const GoldLedger& getGoldLedger() const { return ledger_; }
    int getCurrentIntegral() const { return integral_; }
    // Also derives the title level and the upgrade integral (always, tutorial or not).
    void setCurrentIntegral(int v);
    int getPotGold() const { return potGold_; }
    void addPotGold(int amount);  // capped at the capacity; posts "noticeUpdatePot"
    void setPotGold(int v);       // capped at the capacity
    int getPotWinning() const;
    int getAnger() const { return anger_; }
    void setAnger(int v);  // clamped to 0 … 100
    int getLoginCount() const { return loginCount_; }
    void addLoginCount(int delta);  // written even during the tutorial
    void addRole(int id);
    int getChapterStatus(int id) const;
    void setChapterStatus(int id, int value);
    const std::string& getChapterStatusText() const { return chapterStatus_; }

    void reloadData();

  private:
    friend class Singleton<UserData>;
    UserData() = default;
    void guarded(const char* column, int value);
    void guarded(const char* column, int64_t value);
    void guardedText(const char* column, const std::string& value);
    void book(GoldFlow flow, int64_t amount);

    int gold_ = 0, integral_ = 0, killBossNum_ = 0, totleCost_ = 0, totleGain_ = 0, titleLevel_ = 0,
        upgradeIntegral_ = 0;
    int64_t lastLoginRewardTime_ = 0, lastOnlineRewardTime_ = 0, receiveTaskTime_ = 0;
    int continuousDay_ = 0, skillNum_ = 0, wheelTimes_ = 0, finishChapterTimes_ = 0, potGold_ = 0,
        onlineRewardTimes_ = 0, taskCount_ = 0, anger_ = 0, loginCount_ = 0;
    std::string roles_, chapterStatus_;
    GoldLedger ledger_;
    int currentRoleId_ = 0, currentSceneId_ = 0;
};
