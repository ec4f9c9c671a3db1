// Loading of the XML tables and the language file, following the game's own reading rules.
#include "tables.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "game/data/asset_manifest.h"

namespace assetgen {

// Loads the XML tables and the language file into a Content and answers lookups on them.
// loadContent runs parseTable for each name in tableFiles and parseLanguage for the texts; a
// failed table stays in the map with its error instead of stopping the load. Record::get scans
// from the back so that the last of several equal fields wins, and the typed getters build on it.
const std::string* Record::get(const std::string& field) const {
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->first == field) return &it->second;
    return nullptr;
}

std::string Record::text(const std::string& field, const std::string& fallback) const {
    const std::string* v = get(field);
    return v ? *v : fallback;
}

// The fallback stands in for an absent field only; text that is not a number gives 0.
int Record::integer(const std::string& field, int fallback) const {
    const std::string* v = get(field);
    return v ? std::atoi(v->c_str()) : fallback;
}

double Record::number(const std::string& field, double fallback) const {
    const std::string* v = get(field);
    return v ? std::atof(v->c_str()) : fallback;
}

// Keys compare as text, so "07" is not found by id 7. The pointer lasts until the records change.
const Record* Table::find(const std::string& key) const {
    for (const Record& r : records)
        if (r.key == key) return &r;
    return nullptr;
}

// An unknown name yields a shared empty table with loaded false, so callers need no null check.
const Table& Content::table(const std::string& file) const {
    static const Table empty;
    auto it = tables.find(file);
    return it == tables.end() ? empty : it->second;
}

std::string Content::lan(const std::string& key) const {
    auto it = language.find(key);
    return it == language.end() ? std::string("missLanguage") : it->second;
}

const std::vector<std::string>& tableFiles() {
    static const std::vector<std::string> files = {
        "Scenes.xml",       "Soldier.xml",     "Role.xml",           "ModelConfig.xml",
        "Skill.xml",        "Title.xml",       "DailyTasks.xml",     "BaseFormation.xml",
        "SystemConfig.xml", "LoginReward.xml", "WheelOfFortune.xml", "TreasureBowl.xml"};
    return files;
}

Table parseTable(const std::string& file, const std::string& xmlText) {
    Table t;
    t.file = file;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(xmlText.data(), xmlText.size()) != tinyxml2::XML_SUCCESS) {
        t.error = doc.ErrorStr() ? doc.ErrorStr() : "parse error";
        return t;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        t.error = "no root element";
        return t;
    }
    t.loaded = true;
    for (const tinyxml2::XMLElement* rec = root->FirstChildElement(); rec; rec = rec->NextSiblingElement()) {
        const tinyxml2::XMLElement* first = rec->FirstChildElement();
        if (!first) continue;
        Record r;
        const tinyxml2::XMLNode* keyNode = first->FirstChild();
        // The key is taken even when the first field has no attribute and is therefore not stored
        // below.
        r.key = keyNode && keyNode->Value() ? keyNode->Value() : "";
        for (const tinyxml2::XMLElement* f = first; f; f = f->NextSiblingElement()) {
            const tinyxml2::XMLNode* text = f->FirstChild();
            // A field without content or without an attribute counts as absent, so the getters
            // give their fallback.
            if (!text || !f->FirstAttribute()) continue;
            r.fields.emplace_back(f->Name(), text->Value() ? text->Value() : "");
        }
        // The newer record goes to the end rather than into the old place: keys A, B, A leave B,
        // A. One erase is enough, as this keeps keys unique.
        for (auto it = t.records.begin(); it != t.records.end(); ++it) {
            if (it->key == r.key) {
                t.records.erase(it);
                break;
            }
        }
        t.records.push_back(std::move(r));
    }
    return t;
}

std::vector<std::string> splitAny(const std::string& text, const char* delims) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        // strchr also finds the terminator, so a zero byte in the text needs the extra test to
        // pass as a normal character.
        if (std::strchr(delims, c) && c != '\0') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::map<std::string, std::string> parseLanguage(const std::string& text) {
    std::map<std::string, std::string> m;
    for (const std::string& line : splitAny(text, "\r\n")) {
        std::vector<std::string> pieces = splitAny(line, "=");
        // Reading ends at the first line without both key and value; later lines are not taken in.
        if (pieces.size() < 2) break;
        // Text after a second equals sign is dropped, "a=b=c" gives b, and a repeated key takes
        // the last value.
        m[pieces[0]] = pieces[1];
    }
    return m;
}

std::vector<int> intList(const std::string& text, const char* delims) {
    std::vector<int> out;
    // A piece that is no number becomes 0 and keeps its place: "1_x_3" gives 1, 0, 3.
    for (const std::string& p : splitAny(text, delims)) out.push_back(std::atoi(p.c_str()));
    return out;
}

std::vector<double> floatList(const std::string& text, const char* delims) {
    std::vector<double> out;
    for (const std::string& p : splitAny(text, delims)) out.push_back(std::atof(p.c_str()));
    return out;
}

Content loadContent(const fs::path& contentRoot) {
    Content c;
    c.root = contentRoot;
    for (const std::string& file : tableFiles()) {
        bool ok = false;
        std::string text = readText(contentRoot / "xml" / file, &ok);
        Table t;
        if (ok) {
            t = parseTable(file, text);
        } else {
            t.file = file;
            t.error = "file missing";
        }
        c.tables[file] = std::move(t);
    }
    // A missing language file leaves the map empty, so lan answers "missLanguage" for any key.
    bool ok = false;
    std::string lang = readText(contentRoot / assets::kLanguageFile, &ok);
    if (ok) {
        c.language = parseLanguage(lang);
        c.languageLoaded = true;
    }
    return c;
}

}  // namespace assetgen
