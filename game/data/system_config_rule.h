// Typed access to "SystemConfig.xml", "LoginReward.xml", "WheelOfFortune.xml" and "TreasureBowl.xml"
//. Every value is read through BaseDataManager and converted on each call.
#pragma once

#include <functional>
#include <string>

#include "game/data/data_table.h"
#include "game/data/singleton.h"

class SystemConfigRule : public Singleton<SystemConfigRule> {
  public:
    bool init() { return true; }

    // The two facts of the running fight that the lottery draw reads (FightManager::getSomethingGood and
    // FightManager::getAnger). The battle rules install the query; without one the draw behaves as
    // in a paying cycle.
    struct FightState {
        bool somethingGood = true;
        float anger = 0;
    };
    static void setFightStateQuery(std::function<FightState()> query);

    // The two facts of the player record that the current treasure bowl depends on (UserData's completion
    // count and bowl gold). The record installs the query; without one both read 0.
    struct PlayerState {
        int finishChapterTimes = 0;
        int potGold = 0;
    };
    static void setPlayerStateQuery(std::function<PlayerState()> query);

    // Record access.
    const DataRecord& getSystemDic();
    const std::string& getSystemAttribute(const std::string& name);
    const DataRecord& getLoginDic(int day);
    const std::string& getLoginAttribute(int day, const std::string& name);
    const DataRecord& getWheelDic();
    const std::string& getWheelAttribute(const std::string& name);
    // Count n beyond the table's last record serves the last record (the bowl keeps its last size).
    const DataRecord& getTreasureBowlDic(int n);
    const std::string& getTreasureBowlAttibute(int n, const std::string& name);

    // "SystemConfig.xml", record "1".
    int getInitGold();
    int getAttackCost();
    int getScoreConversionCycleMinTime();
    int getScoreConversionCycleMaxTime();
    int getLoseScoreConversionCycleMinTime();
    int getLoseScoreConversionCycleMaxTime();
    int getSendTroopsMinTime();
    int getSendTroopsMaxTime();
    int getSentTroopsMinNumber();
    int getSentTroopsMaxNumber();
    int getOnlineReward();  // second element of "dailyOnlineReward"
    int getOnlineRewardTime();
    int getOnlineRewardTimes();
    int getTaskCount();
    int getTaskTime(bool first);  // first or second element of "dailyTaskTimeInterval"

    // "WheelOfFortune.xml", record "1": raw texts.
    std::string getFirstProbability();
    std::string getSecondProbability();
    std::string getThirdProbability();

    // "LoginReward.xml": second element of "reward" of the day.
    int getLoginReward(int day);

    // "TreasureBowl.xml".
    int getTreasureBowlGoldCost(int n);
    int getTreasureBowlWinnings(int n);
    int getCurrentTreasureBowlGoldCost();
    int getCurrentTreasureBowlWinnings();
    bool potIsFull();

    int getBossLotteryCost() const { return 20; }

    // The multiple of one lottery spin (1 … 6, or −1 from the weighted draw's gap), for the installed fight
    // state; the second form takes the state directly.
    int getWheelMultiple();
    int getWheelMultiple(bool somethingGood, float anger);

  private:
    friend class Singleton<SystemConfigRule>;
    SystemConfigRule() = default;
    const std::string& field(const char* file, const std::string& key, const std::string& name);
    const DataRecord& dic(const char* file, const std::string& key);
    int secondOf(const std::string& text, const char* what);
};
