// Helpers for the player-record tests: the sqlite3 command-line client as a second, independent reader.
#pragma once

#include <cstdio>
#include <string>

#include "tests/game/data/data_test_support.h"

namespace testsupport {

// Runs one SQL text through the sqlite3 client on the database file and returns what it printed (rows as
// "a|b|c" lines). The paths come from our own temporary directories.
inline std::string sqliteCli(const std::string& db, const std::string& sql) {
    std::string cmd = "sqlite3 -batch -noheader -separator '|' '" + db + "' \"" + sql + "\" 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

inline bool sqliteCliAvailable() {
    return std::system("command -v sqlite3 >/dev/null 2>&1") == 0;
}

}  // namespace testsupport
