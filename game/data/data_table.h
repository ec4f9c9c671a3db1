// An XML table in memory: DataRecord maps field name → field text; DataTable maps record key →
// record and keeps the records in file order. A key seen twice keeps the later record at the later position.
// DataTableSet holds several tables by name, for the checks that look across them.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

using DataRecord = std::unordered_map<std::string, std::string>;

class DataTable {
  public:
    using Entry = std::pair<std::string, DataRecord>;
    using const_iterator = std::list<Entry>::const_iterator;

    explicit DataTable(std::string name = {}) : name_(std::move(name)) {}

    // The file name the table was loaded under ("Scenes.xml"); used in log lines.
    const std::string& name() const { return name_; }

    // Adds or replaces; a replaced record moves to the end.
    void set(const std::string& key, DataRecord record) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_.erase(it->second);
            index_.erase(it);
        }
        entries_.emplace_back(key, std::move(record));
        index_.emplace(key, std::prev(entries_.end()));
    }
    // The record, or null.
    const DataRecord* find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    bool contains(const std::string& key) const { return index_.count(key) != 0; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Record keys in table order.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.first);
        return out;
    }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

  private:
    std::string name_;
    std::list<Entry> entries_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

using DataTablePtr = std::shared_ptr<const DataTable>;

// The field's text, or null when the record lacks it.
inline const std::string* fieldText(const DataRecord& record, const std::string& field) {
    auto it = record.find(field);
    return it == record.end() ? nullptr : &it->second;
}

// Tables by file name; a name not held reads as an empty table.
class DataTableSet {
  public:
    // Holds the table under its name, replacing one held before.
    void add(DataTablePtr table) {
        std::string name = table->name();
        tables_[std::move(name)] = std::move(table);
    }
    // The table of that name.
    const DataTable& operator[](const std::string& name) const {
        static const DataTable none;
        auto it = tables_.find(name);
        return it == tables_.end() ? none : *it->second;
    }

  private:
    std::map<std::string, DataTablePtr> tables_;
};
