// Reading the XML tables and the language file.
#include "game/data/base_data_manager.h"

#include "engine/core/log.h"
#include "engine/resources/file_system.h"
#include "game/data/asset_manifest.h"
#include "game/data/table_reader.h"

namespace {
const std::string kEmpty;
}  // namespace

DataTable BaseDataManager::parseTable(const std::string& name, const char* bytes, size_t size) {
    TableReading reading = readTable(name, std::string_view(bytes, size));
    if (!reading.error.empty())
        ENGINE_LOG("data: cannot parse xml/%s: %s", name.c_str(), reading.error.c_str());
    for (const std::string& skipped : reading.skipped)
        ENGINE_LOG("data: xml/%s %s; skipped", name.c_str(), skipped.c_str());
    return std::move(reading.table);
}

DataTablePtr BaseDataManager::getXml(const std::string& fileName) {
    auto it = tables_.find(fileName);
    if (it != tables_.end()) return it->second;
    ++filesRead_;
    std::string why;
    std::optional<std::string> bytes =
        engine::FileSystem::getInstance()->readText(assets::kTablesFolder + fileName, &why);
    DataTablePtr table;
    if (!bytes) {
        ENGINE_LOG("data: cannot read xml/%s (%s); using an empty table", fileName.c_str(), why.c_str());
        table = std::make_shared<const DataTable>(fileName);
    } else {
        table = std::make_shared<const DataTable>(parseTable(fileName, bytes->data(), bytes->size()));
    }
    tables_.emplace(fileName, table);
    return table;
}

void BaseDataManager::removeAllXml() {
    tables_.clear();
}

void BaseDataManager::parseLanguage(const std::string& text,
                                    std::unordered_map<std::string, std::string>& map) {
    readLanguage(text, map);
}

void BaseDataManager::loadLan() {
    ++filesRead_;
    std::string why;
    std::optional<std::string> text =
        engine::FileSystem::getInstance()->readText(assets::kLanguageFile, &why);
    if (!text) {
        if (!lanReadFailReported_)
            ENGINE_LOG("data: cannot read %s (%s)", assets::kLanguageFile, why.c_str());
        lanReadFailReported_ = true;
        return;
    }
    parseLanguage(*text, lan_);
}

std::string BaseDataManager::getLan(const std::string& key) {
    if (lan_.empty()) loadLan();
    auto it = lan_.find(key);
    return it == lan_.end() ? std::string("missLanguage") : it->second;
}

void BaseDataManager::reportMissingRecord(const DataTable& table, const std::string& key) {
    if (reported_.emplace(table.name(), key, std::string()).second) {
        ENGINE_LOG("data: missing record %s in xml/%s", key.c_str(), table.name().c_str());
    }
}

const std::string& BaseDataManager::fieldOf(const DataTable& table, const DataRecord* record,
                                            const std::string& key, const std::string& field) {
    if (record) {
        auto it = record->find(field);
        if (it != record->end()) return it->second;
    }
    if (reported_.emplace(table.name(), key, field).second) {
        ENGINE_LOG("data: missing field %s of record %s in xml/%s%s", field.c_str(), key.c_str(),
                   table.name().c_str(), record ? "" : " (no such record)");
    }
    return kEmpty;
}
