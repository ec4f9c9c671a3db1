// The content the baker bakes from: the game's tables and language file, read from the content folder by the
// game's own reader (game/data/table_reader.h), and typed reads of a record that fall back instead of
// logging.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common.h"
#include "game/data/data_table.h"
#include "game/data/table_reader.h"

namespace assetgen {

struct Content {
    DataTableSet tables;                             // every table of assets::kTables that could be read
    std::map<std::string, std::string> tableErrors;  // why a table could not be read, by file name
    LanguageMap language;
    bool languageLoaded = false;

    // The table of that file name, empty when it could not be read.
    const DataTable& table(const std::string& file) const { return tables[file]; }
};

Content loadContent(const fs::path& contentRoot);

// The field's text, or the fallback when the record lacks it.
std::string textOf(const DataRecord& record, const std::string& field, const std::string& fallback = {});
// The field read as an integer the way the game reads it, or the fallback.
int intOf(const DataRecord& record, const std::string& field, int fallback = 0);
// The field read as a double (the drawing works in doubles), or the fallback.
double numberOf(const DataRecord& record, const std::string& field, double fallback = 0);
// "_"-separated integers, read the way the game reads such lists.
std::vector<int> intList(const std::string& text);

}  // namespace assetgen
