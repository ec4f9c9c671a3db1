// Daily tasks.
#include "game/data/task_rule.h"

#include "engine/core/log.h"
#include "game/data/base_data_manager.h"
#include "game/data/game_utils.h"
#include "game/data/string_utils.h"

namespace {
const char* const kTasks = "DailyTasks.xml";
// getTaskDic returns a reference, so a miss needs an object that outlives the call; all misses
// share this empty record.
const DataRecord kNoRecord;
}  // namespace

using SU = StringUtils;

// The result refers to the table's own record, not to a copy, so it is good no longer than that
// record.
const DataRecord& TaskRule::getTaskDic(int id) {
    DataTablePtr t = BaseDataManager::getInstance()->getXml(kTasks);
    std::string key = std::to_string(id);
    const DataRecord* r = t->find(key);
    if (!r) {
        BaseDataManager::getInstance()->reportMissingRecord(*t, key);
        return kNoRecord;
    }
    return *r;
}

const std::string& TaskRule::getTaskAttribute(int id, const std::string& name) {
    BaseDataManager* data = BaseDataManager::getInstance();
    DataTablePtr t = data->getXml(kTasks);
    std::string key = std::to_string(id);
    // Unlike getTaskDic, a failed find is not tested here: the null goes on to fieldOf together
    // with the key.
    return data->fieldOf(*t, t->find(key), key, name);
}

std::vector<int> TaskRule::getTaskVector(int sceneId) {
    BaseDataManager* data = BaseDataManager::getInstance();
    DataTablePtr t = data->getXml(kTasks);
    std::vector<int> ids;
    for (const auto& [key, record] : *t) {
        // Reads the field from the record in hand; getTaskSceneId would look the table and the
        // record up again for each entry.
        if (SU::stringToInt(data->fieldOf(*t, &record, key, "scenesId")) == sceneId)
            ids.push_back(SU::stringToInt(key));
    }
    return ids;
}

int TaskRule::getRandomTaskId(int sceneId) {
    std::vector<int> ids = getTaskVector(sceneId);
    if (ids.empty()) {
        // insert gives true only the first time a battlefield is added, so later draws for it stay
        // silent.
        if (tasklessReported_.insert(sceneId).second)
            ENGINE_LOG("data: no daily task for battlefield %d", sceneId);
        return 0;
    }
    return GameUtils::getInstance()->getRandomFromVector(ids);
}

int TaskRule::getTaskSceneId(int id) {
    return SU::stringToInt(getTaskAttribute(id, "scenesId"));
}
int TaskRule::getTaskType(int id) {
    return SU::stringToInt(getTaskAttribute(id, "type"));
}
// A text of "3_20" gives [3, 20]. The length is not checked here, so a caller must check it before
// indexing.
std::vector<int> TaskRule::getTaskCondition(int id) {
    return SU::getIntVectorFromString(getTaskAttribute(id, "condition"), "_");
}
int TaskRule::getTaskTime(int id) {
    return SU::stringToInt(getTaskAttribute(id, "time"));
}
int TaskRule::getTaskReward(int id) {
    const std::string& text = getTaskAttribute(id, "reward");
    std::vector<int> v = SU::getIntVectorFromString(text, "_");
    // "5_200" splits into [5, 200] and pays 200; a lone "200" has one element, so it is logged and
    // pays 0.
    if (v.size() < 2) {
        ENGINE_LOG("data: task %d reward \"%s\" has no second element; using 0", id, text.c_str());
        return 0;
    }
    return v[1];
}
