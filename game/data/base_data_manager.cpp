// Reading the XML tables and the language file.
#include "game/data/base_data_manager.h"

#include <tinyxml2.h>

#include "engine/core/log.h"
#include "engine/resources/file_system.h"
#include "game/data/asset_manifest.h"
#include "game/data/string_utils.h"

namespace {
const std::string kEmpty;

// The text of a node's first child when that child is text (tinyxml2 hands CDATA over as text too).
const char* firstChildText(const tinyxml2::XMLElement* e) {
    const tinyxml2::XMLNode* child = e->FirstChild();
    if (!child || !child->ToText()) return nullptr;
    return child->Value();
}
}  // namespace

DataTable BaseDataManager::parseTable(const std::string& name, const char* bytes, size_t size) {
    DataTable table(name);
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(bytes, size) != tinyxml2::XML_SUCCESS) {
        ENGINE_LOG("data: cannot parse xml/%s: %s (line %d)", name.c_str(), doc.ErrorName(),
                   doc.ErrorLineNum());
        return table;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return table;
    int index = 0;
    for (const tinyxml2::XMLElement* rec = root->FirstChildElement(); rec;
         rec = rec->NextSiblingElement(), ++index) {
        const tinyxml2::XMLElement* first = rec->FirstChildElement();
        const char* key = first ? firstChildText(first) : nullptr;
        if (!key) {
            ENGINE_LOG("data: xml/%s record %d (line %d) has no key text; skipped", name.c_str(), index + 1,
                       rec->GetLineNum());
            continue;
        }
        DataRecord record;
        size_t fields = 0;
        for (const tinyxml2::XMLElement* f = first; f; f = f->NextSiblingElement()) ++fields;
        record.reserve(fields);
        for (const tinyxml2::XMLElement* field = first; field; field = field->NextSiblingElement()) {
            const char* text = firstChildText(field);
            if (text && field->FirstAttribute()) record.insert_or_assign(field->Name(), text);
        }
        table.set(key, std::move(record));
    }
    return table;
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
    std::string_view body(text);
    // A UTF-8 byte-order mark would otherwise become part of the first key.
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    for (auto& line : StringUtils::getStringVectorFromString(body, "\r\n", "=")) {
        if (line.size() < 2) break;
        map[std::move(line[0])] = std::move(line[1]);
    }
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
