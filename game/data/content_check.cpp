// ContentCheck: the value checks over the loaded tables, logged.
#include "game/data/content_check.h"

#include "engine/core/log.h"
#include "game/data/asset_manifest.h"
#include "game/data/base_data_manager.h"
#include "game/data/table_check.h"

int ContentCheck::run() {
    BaseDataManager* data = BaseDataManager::getInstance();
    DataTableSet tables;
    for (const char* name : assets::kTables) tables.add(data->getXml(name));
    std::vector<TableProblem> problems = checkTableValues(tables);
    for (const TableProblem& p : problems) ENGINE_LOG("ContentCheck: %s", p.text().c_str());
    int count = static_cast<int>(problems.size());
    if (count) ENGINE_LOG("ContentCheck: %d bad values in the tables", count);
    return count;
}
