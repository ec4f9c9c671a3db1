// The record file's long paths and read-only opening.
#include "game/record/record_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace record_file {
namespace {
const char* const kFdPrefix = "/proc/self/fd/";
const char* const kVerbatimVfs = "tessarind-verbatim";

// The system VFS, which the verbatim one passes every other call to (its own data stays as it is: the
// system VFS keeps its file methods there).
sqlite3_vfs* realVfs = nullptr;

// The system VFS with one change: a /proc/self/fd name is taken as it stands. The system VFS would resolve
// the link to the folder's long path, which it then refuses.
int verbatimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    if (std::strncmp(name, kFdPrefix, std::strlen(kFdPrefix)) != 0)
        return realVfs->xFullPathname(realVfs, name, size, out);
    if (static_cast<int>(std::strlen(name)) >= size) return SQLITE_CANTOPEN;
    std::snprintf(out, static_cast<size_t>(size), "%s", name);
    return SQLITE_OK;
}

const char* verbatimVfs() {
    static const char* name = [] {
        static sqlite3_vfs vfs;
        realVfs = sqlite3_vfs_find("unix");
        if (!realVfs) return static_cast<const char*>(nullptr);
        vfs = *realVfs;
        vfs.zName = kVerbatimVfs;
        vfs.xFullPathname = verbatimFullPathname;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? kVerbatimVfs : nullptr;
    }();
    return name;
}

bool exists(const std::string& path, off_t* size = nullptr) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (size) *size = st.st_size;
    return true;
}

// Percent-encodes a path for a file: URI, so that '?', '#' and '%' in a folder's name stay part of it.
std::string uriPath(const std::string& path) {
    std::string out;
    for (char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '?' || c == '#' || c == '%' || c < 0x20) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
}  // namespace

SqlitePath sqlitePathFor(const std::string& path) {
    SqlitePath out{path, nullptr, -1};
    if (path.size() <= kLongestPlainPath) return out;
    const size_t slash = path.rfind('/');
    const char* vfs = verbatimVfs();
    if (slash == std::string::npos || !vfs) return out;
    const int fd = ::open(path.substr(0, slash + 1).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return out;
    out.name = kFdPrefix + std::to_string(fd) + path.substr(slash);
    out.vfs = vfs;
    out.dirFd = fd;
    return out;
}

int openForReading(const std::string& name, const char* vfs, sqlite3** db) {
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    off_t logSize = 0;
    const bool hasLog = exists(name + "-wal", &logSize) && logSize > 0;
    // With a log and its index beside the file (a game plays on it, or was killed), both are read as they
    // stand, the index never written; a reader of a log without an index would have to make one.
    if (hasLog && exists(name + "-shm")) {
        const std::string uri = "file:" + uriPath(name) + "?mode=ro&readonly_shm=1";
        int rc = sqlite3_open_v2(uri.c_str(), db, flags, vfs);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(*db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return rc;
        sqlite3_close_v2(*db);
        *db = nullptr;
    }
    // Otherwise the file alone, as immutable: SQLite then reads no log and makes no index. Without a log
    // that is the whole record; a log that cannot be read is left out.
    const std::string uri = "file:" + uriPath(name) + "?immutable=1";
    return sqlite3_open_v2(uri.c_str(), db, flags, vfs);
}

}  // namespace record_file
