// Loading the content tables and the language file from the content folder.
#include "tables.h"

#include <cstdlib>

#include "game/data/asset_manifest.h"
#include "game/data/string_utils.h"

namespace assetgen {

// Reads the content tables and the language file into one Content, noting what failed instead of
// stopping, and offers typed reads of single fields with a fallback.
Content loadContent(const fs::path& contentRoot) {
    Content c;
    for (const char* file : assets::kTables) {
        bool ok = false;
        std::string text = readText(contentRoot / assets::kTablesFolder / file, &ok);
        if (!ok) {
            c.tableErrors[file] = "file missing";
            continue;
        }
        TableReading reading = readTable(file, text);
        // A table read with an error is still added below, so its name can appear in tables and
        // tableErrors at once.
        if (!reading.error.empty()) c.tableErrors[file] = reading.error;
        c.tables.add(std::make_shared<const DataTable>(std::move(reading.table)));
    }
    bool ok = false;
    std::string lang = readText(contentRoot / assets::kLanguageFile, &ok);
    if (ok) {
        readLanguage(lang, c.language);
        c.languageLoaded = true;
    }
    return c;
}

std::string textOf(const DataRecord& record, const std::string& field, const std::string& fallback) {
    const std::string* text = fieldText(record, field);
    return text ? *text : fallback;
}

int intOf(const DataRecord& record, const std::string& field, int fallback) {
    const std::string* text = fieldText(record, field);
    // The fallback covers a missing field only; text that is present is always converted.
    return text ? StringUtils::stringToInt(*text) : fallback;
}

double numberOf(const DataRecord& record, const std::string& field, double fallback) {
    const std::string* text = fieldText(record, field);
    // strtod reads the leading number and ignores the rest, so "12.5x" gives 12.5, and text
    // without a number gives 0, not the fallback.
    return text ? std::strtod(text->c_str(), nullptr) : fallback;
}

std::vector<int> intList(const std::string& text) {
    return StringUtils::getIntVectorFromString(text, "_");
}

}  // namespace assetgen
