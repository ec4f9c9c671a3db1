// The last-record cache shared by the rule classes.
#include "game/data/record_cache.h"

namespace {
const DataRecord kNoRecord;
}

const DataTable& RecordCache::table() {
    if (!table_) table_ = BaseDataManager::getInstance()->getXml(file_);
    return *table_;
}

const DataRecord& RecordCache::record(int id) {
    const DataTable& t = table();
    if (!hasLast_ || id != lastId_) {
        hasLast_ = true;
        lastId_ = id;
        lastKey_ = std::to_string(id);
        last_ = t.find(lastKey_);
        ++lookups_;
        if (!last_) BaseDataManager::getInstance()->reportMissingRecord(t, lastKey_);
    }
    return last_ ? *last_ : kNoRecord;
}

const std::string& RecordCache::attribute(int id, const std::string& name) {
    record(id);
    return BaseDataManager::getInstance()->fieldOf(*table_, last_, lastKey_, name);
}
