// ContentCheck: the value checks over the loaded tables.
#include "game/data/content_check.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "game/data/base_data_manager.h"
#include "game/data/string_utils.h"

namespace {
using SU = StringUtils;

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

class Checker {
  public:
    void bad(const DataTable& table, const std::string& key, const char* field, const std::string& what) {
        ENGINE_LOG("ContentCheck: %s record %s field %s: %s", table.name().c_str(), key.c_str(), field,
                   what.c_str());
        ++count_;
    }
    // The field's text, or nothing when the record lacks it (the rules log a missing field themselves).
    static const std::string* field(const DataRecord& record, const char* name) {
        auto it = record.find(name);
        return it == record.end() ? nullptr : &it->second;
    }
    void positive(const DataTable& table, const char* name, const char* what) {
        for (const auto& [key, record] : table) {
            const std::string* text = field(record, name);
            if (text && !(SU::stringToFloat(*text) > 0))
                bad(table, key, name, std::string(what) + ", is " + *text);
        }
    }
    void probabilities(const DataTable& table, const char* name, bool sumToOne) {
        for (const auto& [key, record] : table) {
            const std::string* text = field(record, name);
            if (!text) continue;
            double sum = 0;
            for (float p : SU::getFloatVectorFromString(*text, "_")) {
                if (!(p >= 0 && p <= 1))
                    bad(table, key, name,
                        "probability " + number(static_cast<double>(p)) + " outside 0 ... 1");
                sum += static_cast<double>(p);
            }
            if (sumToOne && std::fabs(sum - 1) > 1e-4) {
                bad(table, key, name, "probabilities add up to " + number(sum));
            }
        }
    }
    int count() const { return count_; }

  private:
    int count_ = 0;
};
}  // namespace

int ContentCheck::run() {
    BaseDataManager* data = BaseDataManager::getInstance();
    Checker c;
    c.positive(*data->getXml("Role.xml"), "attackSpeed", "a strike's frame time must be above 0");
    c.positive(*data->getXml("TreasureBowl.xml"), "goldCost", "a bowl's capacity must be above 0");
    const DataTable& tasks = *data->getXml("DailyTasks.xml");
    c.positive(tasks, "time", "a task's time must be above 0 seconds");
    std::set<std::string> withTasks;
    for (const auto& [key, record] : tasks) {
        if (const std::string* scene = Checker::field(record, "scenesId")) withTasks.insert(*scene);
    }
    const DataTable& scenes = *data->getXml("Scenes.xml");
    for (const auto& [key, record] : scenes) {
        if (!withTasks.count(key))
            c.bad(scenes, key, "id", "the battlefield has no daily tasks (DailyTasks.xml)");
    }
    c.probabilities(scenes, "soldierProbabilitys", true);
    const DataTable& wheel = *data->getXml("WheelOfFortune.xml");
    for (const char* name : {"firstProbability", "secondProbability", "thirdProbability"}) {
        c.probabilities(wheel, name, true);
    }
    const DataTable& soldiers = *data->getXml("Soldier.xml");
    for (const char* name :
         {"attackProbability", "standbyProbability", "speedUpProbability", "reducerProbability"}) {
        c.probabilities(soldiers, name, false);
    }
    if (c.count()) ENGINE_LOG("ContentCheck: %d bad values in the tables", c.count());
    return c.count();
}
