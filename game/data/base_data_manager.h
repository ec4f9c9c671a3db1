// The game's access to the XML tables and the language file, read by the rules of table_reader.h: a table is
// parsed on first request and kept; language strings are loaded on first use. Main thread only.
//
// Safe forms beyond the Part: a table that cannot be read or parsed is logged once and served as an empty
// table; a missing record or field is served as the empty text and logged once per (table, key, field) by
// fieldOf(), the lookup every rule class goes through.
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "game/data/data_table.h"
#include "game/data/singleton.h"

class BaseDataManager : public Singleton<BaseDataManager> {
  public:
    bool init() { return true; }

    // The table of assets::kTablesFolder + fileName, parsed once and shared.
    DataTablePtr getXml(const std::string& fileName);
    // Empties the table cache; tables already held stay valid.
    void removeAllXml();
    // The display text for key, or "missLanguage".
    std::string getLan(const std::string& key);
    void loadLan();

    // readTable with a log line for each thing it found wrong: an empty table when the bytes are not a
    // well-formed document, one line per skipped record.
    static DataTable parseTable(const std::string& name, const char* bytes, size_t size);
    // readLanguage (existing entries are kept or replaced).
    static void parseLanguage(const std::string& text, std::unordered_map<std::string, std::string>& map);

    // The text of field `field` of record `key` in `table`, or the empty text with one log line per
    // (table, key, field). record may be null (the record is missing).
    const std::string& fieldOf(const DataTable& table, const DataRecord* record, const std::string& key,
                               const std::string& field);
    // Logs a missing record once per (table, key).
    void reportMissingRecord(const DataTable& table, const std::string& key);

    // Number of files read so far (tests).
    int filesRead() const { return filesRead_; }

  private:
    friend class Singleton<BaseDataManager>;
    BaseDataManager() = default;

    std::unordered_map<std::string, DataTablePtr> tables_;
    std::unordered_map<std::string, std::string> lan_;
    std::set<std::tuple<std::string, std::string, std::string>> reported_;
    bool lanReadFailReported_ = false;
    int filesRead_ = 0;
};
