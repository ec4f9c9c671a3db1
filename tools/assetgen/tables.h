// The game's content tables as the baker reads them: XML tables (root, records, fields whose first text is
// the value and that carry an attribute; the first field's text keys the record) and the language file.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common.h"

namespace assetgen {

struct Record {
    std::string key;
    std::vector<std::pair<std::string, std::string>> fields;  // file order, later duplicates replace
    const std::string* get(const std::string& field) const;
    std::string text(const std::string& field, const std::string& fallback = {}) const;
    int integer(const std::string& field, int fallback = 0) const;
    double number(const std::string& field, double fallback = 0) const;
};

struct Table {
    std::string file;
    bool loaded = false;
    std::string error;            // why loading failed, when it did
    std::vector<Record> records;  // file order; a repeated key replaces the earlier record
    const Record* find(const std::string& key) const;
    const Record* find(int id) const { return find(std::to_string(id)); }
};

struct Content {
    std::map<std::string, Table> tables;  // by file name, e.g. "Scenes.xml"
    std::map<std::string, std::string> language;
    bool languageLoaded = false;
    fs::path root;  // the content folder (xml/ and language/ below it)

    const Table& table(const std::string& file) const;
    std::string lan(const std::string& key) const;  // "missLanguage" when absent
};

// Names of the twelve tables the game reads.
const std::vector<std::string>& tableFiles();

Table parseTable(const std::string& file, const std::string& xmlText);
std::map<std::string, std::string> parseLanguage(const std::string& text);
Content loadContent(const fs::path& contentRoot);

// "_"-separated integers (runs of delimiters count as one, no empty pieces).
std::vector<int> intList(const std::string& text, const char* delims = "_");
std::vector<double> floatList(const std::string& text, const char* delims = "_");
std::vector<std::string> splitAny(const std::string& text, const char* delims);

}  // namespace assetgen
