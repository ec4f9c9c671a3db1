// Opening the record file where the plain way does not work: a path longer than SQLite takes (reached
// through a descriptor of its folder), and reading a record without writing anything beside it (a read-only
// folder, a folder of another user, a game playing on it).
#pragma once

#include <string>

struct sqlite3;

namespace record_file {

// SQLite refuses a path past about 512 bytes; a longer one is reached through /proc/self/fd.
constexpr size_t kLongestPlainPath = 400;

// The name SQLite is given for the file at path, with the VFS to open it through (null: the default). A
// path too long for SQLite becomes /proc/self/fd/<dirFd>/<name>, which the VFS takes as it stands; dirFd
// is then a descriptor of the file's folder the caller keeps open while the record is (else −1).
struct SqlitePath {
    std::string name;
    const char* vfs = nullptr;
    int dirFd = -1;
};
SqlitePath sqlitePathFor(const std::string& path);

// Opens the record at path (a name and VFS from sqlitePathFor) for reading without creating or changing any
// file: the log and its index are read as they stand when there are both, otherwise the file is read alone
// (with no log beside it, that is the whole record). Returns the SQLite result; *db is set either way.
int openForReading(const std::string& name, const char* vfs, sqlite3** db);

}  // namespace record_file
