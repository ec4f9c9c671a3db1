// System values, login rewards, the lottery wheel and the treasure bowl.
#include "game/data/system_config_rule.h"

#include <vector>

#include "engine/core/log.h"
#include "game/data/base_data_manager.h"
#include "game/data/game_utils.h"
#include "game/data/string_utils.h"

namespace {
const char* const kSystem = "SystemConfig.xml";
const char* const kLogin = "LoginReward.xml";
const char* const kWheel = "WheelOfFortune.xml";
const char* const kBowl = "TreasureBowl.xml";
// dic() hands this out by reference when a key is missing, so it has to outlive the call; at
// namespace scope it does.
const DataRecord kNoRecord;

// The function-local static is built on first use, so a query can be installed at any point of
// start-up. The setter assigns through the returned reference, and readers test it for emptiness
// before calling.
std::function<SystemConfigRule::FightState()>& fightStateQuery() {
    static std::function<SystemConfigRule::FightState()> q;
    return q;
}
std::function<SystemConfigRule::PlayerState()>& playerStateQuery() {
    static std::function<SystemConfigRule::PlayerState()> q;
    return q;
}
// Asks the installed query afresh on each call, so nothing is remembered between calls. The test
// comes first because calling an empty std::function throws; without a query the default struct
// supplies zeros.
SystemConfigRule::PlayerState playerState() {
    return playerStateQuery() ? playerStateQuery()() : SystemConfigRule::PlayerState{};
}

// The key of the record that serves completion count n: n itself, or the last record when n lies beyond it.
std::string bowlKey(const DataTable& table, int n) {
    std::string key = std::to_string(n);
    // An empty table returns the plain key too, so the caller's lookup misses and takes the usual
    // missing-record path.
    if (table.contains(key) || table.empty()) return key;
    int last = 0;
    std::string lastKey;
    // The largest key is found by number, not taken from the end of the iteration, because keys
    // are text and as text "10" sorts before "9". The lastKey.empty() test admits the first record
    // even when its number is 0 or negative.
    for (const auto& [k, r] : table) {
        int v = StringUtils::stringToInt(k);
        if (lastKey.empty() || v > last) {
            last = v;
            lastKey = k;
        }
    }
    // With records 1, 2 and 3, n = 7 yields "3", while n = 0 yields "0" and is then treated as
    // missing. Only counts above the largest key are redirected; a gap inside the table is not
    // filled.
    return n > last ? lastKey : key;
}
}  // namespace

// Replaces whatever query was there before; passing an empty function brings back the FightState
// defaults.
void SystemConfigRule::setFightStateQuery(std::function<FightState()> query) {
    fightStateQuery() = std::move(query);
}
void SystemConfigRule::setPlayerStateQuery(std::function<PlayerState()> query) {
    playerStateQuery() = std::move(query);
}

// The result is a valid reference either way: the table's own record, or the shared empty one
// after the miss has been reported. Callers that must tell the two apart have to look at the
// content.
const DataRecord& SystemConfigRule::dic(const char* file, const std::string& key) {
    DataTablePtr t = BaseDataManager::getInstance()->getXml(file);
    const DataRecord* r = t->find(key);
    if (!r) {
        BaseDataManager::getInstance()->reportMissingRecord(*t, key);
        return kNoRecord;
    }
    return *r;
}

const std::string& SystemConfigRule::field(const char* file, const std::string& key,
                                           const std::string& name) {
    BaseDataManager* data = BaseDataManager::getInstance();
    // The cache keeps the table alive, so the returned reference stays valid.
    DataTablePtr t = data->getXml(file);
    // find() may give null here. Unlike dic(), this method does not test for it but passes the
    // result on with the key, leaving the missing case to fieldOf.
    return data->fieldOf(*t, t->find(key), key, name);
}

// For list texts whose second number is the one wanted: "5_200" gives 200. A lone "200" has one
// element, so it is logged and gives 0. The argument what only labels the log line.
int SystemConfigRule::secondOf(const std::string& text, const char* what) {
    std::vector<int> list = StringUtils::getIntVectorFromString(text, "_");
    if (list.size() < 2) {
        ENGINE_LOG("data: %s \"%s\" has no second element; using 0", what, text.c_str());
        return 0;
    }
    return list[1];
}

const DataRecord& SystemConfigRule::getSystemDic() {
    return dic(kSystem, "1");
}
const std::string& SystemConfigRule::getSystemAttribute(const std::string& name) {
    return field(kSystem, "1", name);
}
// The day is used as the key unchanged. Unlike the bowl's count, a day past the last record is not
// redirected and counts as a missing record.
const DataRecord& SystemConfigRule::getLoginDic(int day) {
    return dic(kLogin, std::to_string(day));
}
const std::string& SystemConfigRule::getLoginAttribute(int day, const std::string& name) {
    return field(kLogin, std::to_string(day), name);
}
const DataRecord& SystemConfigRule::getWheelDic() {
    return dic(kWheel, "1");
}
const std::string& SystemConfigRule::getWheelAttribute(const std::string& name) {
    return field(kWheel, "1", name);
}
// The count goes through bowlKey before the lookup, exactly as in getTreasureBowlAttibute, so both
// serve the same record for the same n.
const DataRecord& SystemConfigRule::getTreasureBowlDic(int n) {
    return dic(kBowl, bowlKey(*BaseDataManager::getInstance()->getXml(kBowl), n));
}
const std::string& SystemConfigRule::getTreasureBowlAttibute(int n, const std::string& name) {
    return field(kBowl, bowlKey(*BaseDataManager::getInstance()->getXml(kBowl), n), name);
}

namespace {
// Text without digits becomes 0 and out-of-range numbers saturate, so the getters built on this
// cannot tell a written 0 from unreadable text.
int toInt(const std::string& s) {
    return StringUtils::stringToInt(s);
}
}  // namespace

int SystemConfigRule::getInitGold() {
    return toInt(getSystemAttribute("initGold"));
}
int SystemConfigRule::getAttackCost() {
    return toInt(getSystemAttribute("attackGoldCost"));
}
int SystemConfigRule::getScoreConversionCycleMinTime() {
    return toInt(getSystemAttribute("scoreConversionCycleMinTime"));
}
int SystemConfigRule::getScoreConversionCycleMaxTime() {
    return toInt(getSystemAttribute("scoreConversionCycleMaxTime"));
}
int SystemConfigRule::getLoseScoreConversionCycleMinTime() {
    return toInt(getSystemAttribute("loseScoreConversionCycleMinTime"));
}
int SystemConfigRule::getLoseScoreConversionCycleMaxTime() {
    return toInt(getSystemAttribute("loseScoreConversionCycleMaxTime"));
}
int SystemConfigRule::getSendTroopsMinTime() {
    return toInt(getSystemAttribute("sendTroopsMinTime"));
}
int SystemConfigRule::getSendTroopsMaxTime() {
    return toInt(getSystemAttribute("sendTroopsMaxTime"));
}
int SystemConfigRule::getSentTroopsMinNumber() {
    return toInt(getSystemAttribute("sentTroopsMinNumber"));
}
int SystemConfigRule::getSentTroopsMaxNumber() {
    return toInt(getSystemAttribute("sentTroopsManNumber"));
}
int SystemConfigRule::getOnlineReward() {
    return secondOf(getSystemAttribute("dailyOnlineReward"), "dailyOnlineReward");
}
int SystemConfigRule::getOnlineRewardTime() {
    return toInt(getSystemAttribute("dailyOnlineRewardTime"));
}
int SystemConfigRule::getOnlineRewardTimes() {
    return toInt(getSystemAttribute("dailyOnlineRewardCount"));
}
int SystemConfigRule::getTaskCount() {
    return toInt(getSystemAttribute("dailyTaskCount"));
}
// With "600_1800" the first interval is 600 and the later one 1800. A text with a single number
// still serves the first call, while the second form logs and returns 0. An empty text gives 0 for
// the first form without a log line.
int SystemConfigRule::getTaskTime(bool first) {
    const std::string& text = getSystemAttribute("dailyTaskTimeInterval");
    if (first) {
        std::vector<int> list = StringUtils::getIntVectorFromString(text, "_");
        return list.empty() ? 0 : list[0];
    }
    return secondOf(text, "dailyTaskTimeInterval");
}

std::string SystemConfigRule::getFirstProbability() {
    return getWheelAttribute("firstProbability");
}
std::string SystemConfigRule::getSecondProbability() {
    return getWheelAttribute("secondProbability");
}
std::string SystemConfigRule::getThirdProbability() {
    return getWheelAttribute("thirdProbability");
}

int SystemConfigRule::getLoginReward(int day) {
    return secondOf(getLoginAttribute(day, "reward"), "LoginReward reward");
}

int SystemConfigRule::getTreasureBowlGoldCost(int n) {
    return toInt(getTreasureBowlAttibute(n, "goldCost"));
}
int SystemConfigRule::getTreasureBowlWinnings(int n) {
    return toInt(getTreasureBowlAttibute(n, "winnings"));
}
// The completion count itself is the bowl's n, so the cost follows the player record from one call
// to the next. With no query installed, n is 0.
int SystemConfigRule::getCurrentTreasureBowlGoldCost() {
    return getTreasureBowlGoldCost(playerState().finishChapterTimes);
}
int SystemConfigRule::getCurrentTreasureBowlWinnings() {
    return getTreasureBowlWinnings(playerState().finishChapterTimes);
}
// Reaching the cost exactly counts as full. The player state is queried twice, once for the gold
// and once inside the cost getter, so the query should be cheap and give consistent answers within
// one call.
bool SystemConfigRule::potIsFull() {
    return playerState().potGold >= getCurrentTreasureBowlGoldCost();
}

// Both facts come from a single query call, so they describe the same moment. Without a query the
// defaults (somethingGood true, anger 0) select the first list.
int SystemConfigRule::getWheelMultiple() {
    FightState state;
    if (fightStateQuery()) state = fightStateQuery()();
    return getWheelMultiple(state.somethingGood, state.anger);
}

// The third list needs both conditions: false with anger 449 selects it, while false with 450, or
// true with any anger, selects the first. The list is then turned into weighted candidates for a
// single draw.
int SystemConfigRule::getWheelMultiple(bool somethingGood, float anger) {
    // The second list is never chosen.
    std::string text = !somethingGood && anger < 450 ? getThirdProbability() : getFirstProbability();
    std::vector<float> weights = StringUtils::getFloatVectorFromString(text, "_");
    // A weight's position decides its multiple, so a seventh entry would add a multiple of 7.
    // Cutting the list keeps the result within 6; a shorter list simply offers fewer multiples.
    if (weights.size() > 6) {
        ENGINE_LOG("data: WheelOfFortune list \"%s\" has more than six weights; the rest are ignored",
                   text.c_str());
        weights.resize(6);
    }
    std::vector<std::vector<float>> candidates;
    // Each candidate pairs the multiple with its weight: "50_30_20" becomes {1, 50}, {2, 30}, {3,
    // 20}. The multiple is stored as a float only because it shares a vector with the weight.
    for (size_t i = 0; i < weights.size(); ++i) candidates.push_back({static_cast<float>(i + 1), weights[i]});
    return GameUtils::getInstance()->getRandomFromVector(candidates);
}
