// The table-plus-last-record cache every id-keyed rule class keeps: the table is fetched from
// BaseDataManager on first need and held; the record of the id asked last is remembered.
#pragma once

#include <string>

#include "game/data/base_data_manager.h"

class RecordCache {
  public:
    explicit RecordCache(const char* fileName) : file_(fileName) {}

    // The record of id (an empty record, logged once, when the table has none).
    const DataRecord& record(int id);
    // The text of one field of record id (the empty text, logged once, when missing).
    const std::string& attribute(int id, const std::string& name);
    // The held table.
    const DataTable& table();
    const std::string& fileName() const { return file_; }
    // How many times a record was looked up in the table rather than served from the cache (tests).
    int tableLookups() const { return lookups_; }

  private:
    std::string file_;
    DataTablePtr table_;
    bool hasLast_ = false;
    int lastId_ = -1;
    std::string lastKey_;
    const DataRecord* last_ = nullptr;  // null: the table has no record lastId_
    int lookups_ = 0;
};
