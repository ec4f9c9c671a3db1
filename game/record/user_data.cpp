// The player record in memory, written through to the record store.
#include "game/record/user_data.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/notification_center.h"
#include "engine/services/settings_store.h"
#include "game/data/notification_names.h"
#include "game/data/role_rule.h"
#include "game/data/string_utils.h"
#include "game/data/system_config_rule.h"
#include "game/data/title_rule.h"
#include "game/record/sql_manager.h"
#include "game/record/time_manager.h"
#include "game/record/tutorial_state.h"

namespace {
// Sums saturate at the int range instead of overflowing.
int saturatingAdd(int a, int b) {
    // Widening one operand makes the whole sum 64-bit, so it cannot overflow before the clamp:
    // 2147483600 + 100 gives 2147483700, which is cut to 2147483647.
    int64_t s = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(s, INT_MIN, INT_MAX));
}
SQLManager* store() {
    return SQLManager::getInstance();
}
// Set in the settings once a login reward has been taken on this machine: the record alone cannot tell a
// reward's time from its own creation time.
const char* const kLoginRewardReceivedKey = "loginRewardReceived";
}  // namespace

bool UserData::isGuiding() {
    return TutorialState::installed().getIsGuiding();
}

// Hands the rule tables their queries first, then fills the members from the store.
bool UserData::init() {
    // The tables read the record through these queries (they sit below it).
    SystemConfigRule::setPlayerStateQuery([] {
        // The lambda captures nothing and looks the record up at each call, so the rules see the
        // values now in memory, including tutorial changes that were not stored.
        const UserData* user = UserData::getInstance();
        return SystemConfigRule::PlayerState{user->getFinishChapterTimes(), user->getPotGold()};
    });
    RoleRule::setOwnedRolesQuery([] { return UserData::getInstance()->getRoles(); });
    reloadData();
    return true;
}

// Callers change the member first and then call this. While the tutorial runs the column keeps its
// old value, which is what lets reloadData undo the change. The question is asked at each write,
// so the end of the tutorial takes effect with the next one.
void UserData::guarded(const char* column, int value) {
    if (!isGuiding()) store()->save(column, value);
}
void UserData::guarded(const char* column, int64_t value) {
    if (!isGuiding()) store()->save(column, value);
}
void UserData::guardedText(const char* column, const std::string& value) {
    if (!isGuiding()) store()->save(column, value);
}

void UserData::setTitleLevel(int v) {
    titleLevel_ = v;
    guarded("titleLevel", v);
}
void UserData::setCurrentUpgradeIntegral(int v) {
    upgradeIntegral_ = v;
    guarded("upgradeIntegral", v);
}
void UserData::setTotleCost(int v) {
    totleCost_ = v;
    guarded("totleCost", v);
}
void UserData::setTotleGain(int v) {
    totleGain_ = v;
    guarded("totleGain", v);
}
void UserData::setLastReceiveLoginRewardTime(int64_t v) {
    lastLoginRewardTime_ = v;
    guarded("lastReceiveLoginRewardTime", v);
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // The mark is kept even when the streak tells it now: a Saturday's reward starts the streak over at 0.
    if (isGuiding() || settings->getFloat(kLoginRewardReceivedKey) != 0) return;
    // Reached only while the mark is unset, so the settings are written and flushed for the first
    // reward and not again for later ones.
    settings->setFloat(kLoginRewardReceivedKey, 1);
    settings->flush();
}

bool UserData::hasReceivedLoginReward() const {
    // The streak is taken from the record too, so that losing settings.json does not lift the clock check.
    return continuousDay_ > 0 || engine::SettingsStore::getInstance()->getFloat(kLoginRewardReceivedKey) != 0;
}
void UserData::setContinuousDay(int v) {
    continuousDay_ = v;
    guarded("continuousLoginDay", v);
}
void UserData::setLastReceiveOnlineRewardTime(int64_t v) {
    lastOnlineRewardTime_ = v;
    guarded("lastReceiveOnlineRewardTime", v);
}
void UserData::setReceiveOnlineRewardTimes(int v) {
    onlineRewardTimes_ = v;
    guarded("receiveOnlineRewardTimes", v);
}
// Goes through the setter, like the other add methods of counters, so that the sum gets the same
// tutorial guard as a plain set.
void UserData::addReceiveOnlineRewardTimes(int delta) {
    setReceiveOnlineRewardTimes(saturatingAdd(onlineRewardTimes_, delta));
}
void UserData::setSkillNum(int v) {
    skillNum_ = v;
    guarded("skillNum", v);
}
void UserData::setWheelTimes(int v) {
    wheelTimes_ = v;
    guarded("wheelTimes", v);
}
void UserData::addWheelTimes(int delta) {
    setWheelTimes(saturatingAdd(wheelTimes_, delta));
}
void UserData::setFinishChapterTimes(int v) {
    finishChapterTimes_ = v;
    guarded("finishChapterTimes", v);
}
void UserData::addFinishChapterTimes(int delta) {
    setFinishChapterTimes(saturatingAdd(finishChapterTimes_, delta));
}
void UserData::setTaskCount(int v) {
    taskCount_ = v;
    guarded("taskCount", v);
}
void UserData::addTaskCount(int delta) {
    setTaskCount(saturatingAdd(taskCount_, delta));
}
void UserData::setReceiveTaskTime(int64_t v) {
    receiveTaskTime_ = v;
    guarded("receiveTaskTime", v);
}
void UserData::setRoles(const std::string& text) {
    roles_ = text;
    guardedText("roles", text);
}

void UserData::setCurrentMoney(int v) {
    gold_ = v;
    guarded("gold", v);
}
// Books the change that really happened, not delta: at 2147483600 gold, adding 100 stops at
// 2147483647 and books 47. Unlike costCurrentMoney there is no floor at 0 here.
void UserData::addCurrentMoney(int delta, GoldFlow flow) {
    const int before = gold_;
    gold_ = saturatingAdd(gold_, delta);
    guarded("gold", gold_);
    book(flow, static_cast<int64_t>(gold_) - before);
}
// With 30 gold and a cost of 50, the gold ends at 0, 30 is booked to the flow and the bowl is fed
// 50. Subtracting in 64 bits keeps the step before the clamp from overflowing.
void UserData::costCurrentMoney(int amount, GoldFlow flow) {
    const int before = gold_;
    gold_ = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(gold_) - amount, 0, INT_MAX));
    book(flow, static_cast<int64_t>(before) - gold_);
    // book has its own guard, so in the tutorial the ledger has changed in memory only. The bowl
    // is not touched even in memory, and no pot notification goes out.
    if (isGuiding()) return;
    store()->save("gold", gold_);
    addPotGold(amount);
}
// A zero amount returns early and so costs no write. Otherwise the column receives the running
// sum, not the single amount.
void UserData::book(GoldFlow flow, int64_t amount) {
    if (amount == 0) return;
    ledger_[flow] += amount;
    guarded(goldFlowColumn(flow), ledger_[flow]);
}

// The order matters: the level comes from the new integral, and the upgrade integral from that
// level. Both are derived again on each call, so a title level set on its own lasts only until the
// next one.
void UserData::setCurrentIntegral(int v) {
    integral_ = v;
    guarded("integral", v);
    TitleRule* titles = TitleRule::getInstance();
    int level = titles->getTitleLevelByIntegral(v);
    setTitleLevel(level);
    setCurrentUpgradeIntegral(titles->getTitleUpgradeIntegral(level, v));
}

void UserData::addPotGold(int amount) {
    // The capacity is asked before potGold_ is assigned, so a rule reading the player state
    // through the query set in init still sees the old amount. The sum saturates first and is
    // capped second.
    potGold_ = std::min(saturatingAdd(potGold_, amount),
                        SystemConfigRule::getInstance()->getCurrentTreasureBowlGoldCost());
    guarded("potGold", potGold_);
    // Posted after the member is updated, so an observer that calls getPotGold reads the new
    // amount. setPotGold posts nothing.
    engine::NotificationCenter::getInstance()->post(notification::kUpdatePot);
}
void UserData::setPotGold(int v) {
    potGold_ = std::min(v, SystemConfigRule::getInstance()->getCurrentTreasureBowlGoldCost());
    guarded("potGold", potGold_);
}
// The pot's proportional part of the winnings: with capacity 1000, winnings 1500 and 500 in the
// pot, the share is 1.5 and the result 750. Fractions are dropped towards zero.
int UserData::getPotWinning() const {
    SystemConfigRule* rule = SystemConfigRule::getInstance();
    int capacity = rule->getCurrentTreasureBowlGoldCost();
    if (capacity <= 0) return 0;  // a zero capacity would divide by zero
    float share = static_cast<float>(rule->getCurrentTreasureBowlWinnings()) / static_cast<float>(capacity);
    float winning = static_cast<float>(potGold_) * share;
    // Converting a float outside the int range is undefined, so both ends are caught first.
    // 2147483520 is the largest float below 2^31, and the negated comparison also sends a NaN to
    // INT_MAX.
    if (!(winning < 2147483520.0f)) return INT_MAX;
    if (winning <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(winning);
}

void UserData::setAnger(int v) {
    anger_ = std::clamp(v, 0, 100);
    guarded("anger", anger_);
}

// Saves without the guard, so the reloadData that ends a tutorial reads the raised count back
// instead of undoing it.
void UserData::addLoginCount(int delta) {
    loginCount_ = saturatingAdd(loginCount_, delta);
    store()->save("loginCount", loginCount_);
}

// An id already owned leaves both text and store untouched; a new one is appended, so "1_2" with 5
// becomes "1_2_5".
void UserData::addRole(int id) {
    std::vector<int> owned = StringUtils::getIntVectorFromString(roles_, "_");
    if (std::find(owned.begin(), owned.end(), id) != owned.end()) return;
    setRoles(roles_ + "_" + StringUtils::intToString(id));
}

// Parses the whole text at each call and returns the chapter's first number. An unknown chapter
// and one stored as 0 both give 0.
int UserData::getChapterStatus(int id) const {
    IntMap map = StringUtils::getIntMapFromString(chapterStatus_, "|", "_");
    auto it = map.find(id);
    if (it == map.end() || it->second.empty()) return 0;
    return it->second.front();
}

// Replaces only the first number of the chapter's list and keeps the rest: {1, 4} set to 2 becomes
// {2, 4}. An unknown id gets a new list. The whole text is then rebuilt and written as one column.
void UserData::setChapterStatus(int id, int value) {
    IntMap map = StringUtils::getIntMapFromString(chapterStatus_, "|", "_");
    auto& list = map[id];
    if (list.empty()) {
        list.push_back(value);
    } else {
        list.front() = value;
    }
    chapterStatus_ = StringUtils::intMapToString(map);
    guardedText("chapterStatus", chapterStatus_);
}

// Overwrites the members with the stored values, dropping whatever the guard kept from the store.
// The current role and scene ids have no column here and stay as they are.
void UserData::reloadData() {
    SQLManager* s = store();
    gold_ = s->getValueInt("gold");
    integral_ = s->getValueInt("integral");
    killBossNum_ = s->getValueInt("killBossNum");
    totleCost_ = s->getValueInt("totleCost");
    totleGain_ = s->getValueInt("totleGain");
    titleLevel_ = s->getValueInt("titleLevel");
    upgradeIntegral_ = s->getValueInt("upgradeIntegral");
    // Millisecond times exceed the int range, so they are read as text and parsed to 64 bits
    // instead of going through getValueInt.
    lastLoginRewardTime_ = StringUtils::stringToInt64(s->getValue("lastReceiveLoginRewardTime"));
    // Read before the check below, which asks whether a reward was taken.
    continuousDay_ = s->getValueInt("continuousLoginDay");
    // A record made while the clock was ahead holds a creation time in the future: with no reward taken, the
    // clock did not go back behind anything the player got, so the time counts from now instead of refusing
    // the clock (and the daily reward) until that date.
    const int64_t now = TimeManager::getInstance()->getSystemTimeM();
    if (lastLoginRewardTime_ > now && !hasReceivedLoginReward()) {
        ENGINE_LOG(
            "UserData: the record's login reward time %lld lies ahead of the clock (%lld) and no reward "
            "was taken; it counts from now",
            static_cast<long long>(lastLoginRewardTime_), static_cast<long long>(now));
        lastLoginRewardTime_ = now;
        guarded("lastReceiveLoginRewardTime", now);
    }
    lastOnlineRewardTime_ = StringUtils::stringToInt64(s->getValue("lastReceiveOnlineRewardTime"));
    skillNum_ = s->getValueInt("skillNum");
    roles_ = s->getValue("roles");
    chapterStatus_ = s->getValue("chapterStatus");
    // A stored "0" counts as no chapters; clearing it lets setChapterStatus start from an empty
    // text instead of parsing the "0".
    if (chapterStatus_ == "0") chapterStatus_.clear();
    wheelTimes_ = s->getValueInt("wheelTimes");
    finishChapterTimes_ = s->getValueInt("finishChapterTimes");
    // Taken as stored; the capacity is applied again at the next addPotGold or setPotGold.
    potGold_ = s->getValueInt("potGold");
    onlineRewardTimes_ = s->getValueInt("receiveOnlineRewardTimes");
    taskCount_ = s->getValueInt("taskCount");
    receiveTaskTime_ = StringUtils::stringToInt64(s->getValue("receiveTaskTime"));
    anger_ = s->getValueInt("anger");
    loginCount_ = s->getValueInt("loginCount");
    // Each flow has its own column, parsed to 64 bits because the sums may outgrow an int.
    // Assigning, not adding, also discards what the tutorial booked in memory.
    for (GoldFlow flow : kGoldFlows)
        ledger_[flow] = StringUtils::stringToInt64(s->getValue(goldFlowColumn(flow)));
}
