// An XML table in memory: DataRecord maps field name → field text; DataTable maps record key →
// record and keeps the records in file order. A key seen twice keeps the later record at the later position.
#pragma once

#include <list>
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
