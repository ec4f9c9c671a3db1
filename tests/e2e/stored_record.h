// Reading the player record the game under test wrote, through the SQLite API: a record that cannot be
// opened or read fails the calling test, so two reads that both fail never compare equal by accident.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace e2e {

// Every column of the record's row as name=value; a record that cannot be opened or read fails the test and
// gives no columns.
inline std::vector<std::string> storedRow(const std::string& path) {
    std::vector<std::string> columns;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // A read that meets the game's log keeper at work waits for it rather than failing.
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 5000);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT * FROM roleTable", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char* value = sqlite3_column_text(st, i);
            columns.push_back(std::string(sqlite3_column_name(st, i)) + "=" +
                              (value ? reinterpret_cast<const char*>(value) : "NULL"));
        }
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) {
        ADD_FAILURE() << "reading the record " << path << ": " << sqlite3_errstr(rc) << " ("
                      << (db ? sqlite3_errmsg(db) : "no connection") << ")";
        columns.clear();
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return columns;
}

// One column's value in the record's row; empty (with the test failed) when the record cannot be read.
inline std::string storedValue(const std::string& path, const std::string& column) {
    const std::string prefix = column + "=";
    for (const std::string& c : storedRow(path)) {
        if (c.compare(0, prefix.size(), prefix) == 0) return c.substr(prefix.size());
    }
    return {};
}

}  // namespace e2e
