// Reading the content tables and the language file from their bytes.
#include "game/data/table_reader.h"

#include <tinyxml2.h>

#include "game/data/string_utils.h"

namespace {
// The text of a node's first child when that child is text (tinyxml2 hands CDATA over as text too).
const char* firstChildText(const tinyxml2::XMLElement* e) {
    const tinyxml2::XMLNode* child = e->FirstChild();
    if (!child || !child->ToText()) return nullptr;
    return child->Value();
}
}  // namespace

TableReading readTable(const std::string& name, std::string_view bytes) {
    TableReading reading{DataTable(name), {}, {}};
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        reading.error = std::string(doc.ErrorName()) + " (line " + std::to_string(doc.ErrorLineNum()) + ")";
        return reading;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return reading;
    int index = 0;
    for (const tinyxml2::XMLElement* rec = root->FirstChildElement(); rec;
         rec = rec->NextSiblingElement(), ++index) {
        const tinyxml2::XMLElement* first = rec->FirstChildElement();
        const char* key = first ? firstChildText(first) : nullptr;
        if (!key) {
            reading.skipped.push_back("record " + std::to_string(index + 1) + " (line " +
                                      std::to_string(rec->GetLineNum()) + ") has no key text");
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
        reading.table.set(key, std::move(record));
    }
    return reading;
}

void readLanguage(std::string_view text, LanguageMap& map) {
    // A UTF-8 byte-order mark would otherwise become part of the first key.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    for (auto& line : StringUtils::getStringVectorFromString(text, "\r\n", "=")) {
        if (line.size() < 2) break;
        map[std::move(line[0])] = std::move(line[1]);
    }
}
