// A SQLite VFS for the record tests that passes every call to the system's VFS and injects the faults a
// hostile machine shows: a failing read of one page (as the system VFS reports EIO, which SQLite takes for
// damage), a log that cannot grow past a size (a nearly full disk), no shared memory (FUSE direct I/O), files
// that open read-only (root-owned files in a user's folder) and failing writes. Installed as the default VFS
// for its lifetime; every connection opened meanwhile goes through it and must be closed before it goes.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string>

namespace testsupport {

class FaultyVfs {
  public:
    // Reads of the record file at this byte offset fail this many times (0: none).
    std::atomic<int64_t> failReadAt{-1};
    std::atomic<int> readFailures{0};
    // Writes to a -wal file that would end past this many bytes fail with SQLITE_FULL (-1: no limit).
    std::atomic<int64_t> logLimit{-1};
    // The shared-memory index cannot be mapped.
    std::atomic<bool> noSharedMemory{false};
    // The record file opens read-only and no journal, log or index can be made beside it.
    std::atomic<bool> readOnly{false};
    // The next this many writes that mark the record file as in the log's mode fail with an I/O error.
    std::atomic<int> logSwitchFailures{0};
    // The next this many writes to the record file fail with an I/O error.
    std::atomic<int> writeFailures{0};
    // Counts of what happened.
    std::atomic<int> readsFailed{0}, fullWrites{0}, recordWrites{0};

    FaultyVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "faulty";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultyVfs::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

  private:
    enum class Kind { Record, Log, Other };
    struct File {
        sqlite3_file base;
        FaultyVfs* owner;
        Kind kind;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static const sqlite3_io_methods* methods(sqlite3_file* f) { return of(f)->real()->pMethods; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
        File* f = of(file);
        f->owner = self;
        f->kind = (flags & SQLITE_OPEN_MAIN_DB) ? Kind::Record
                  : (flags & SQLITE_OPEN_WAL)   ? Kind::Log
                                                : Kind::Other;
        file->pMethods = nullptr;
        if (self->readOnly && !(flags & SQLITE_OPEN_MEMORY) && name) {
            if (f->kind != Kind::Record) return SQLITE_CANTOPEN;
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        int rc = self->real_->xOpen(self->real_, name, f->real(), flags, outFlags);
        if (f->real()->pMethods) {
            static const sqlite3_io_methods io = makeMethods();
            file->pMethods = &io;
        }
        return rc;
    }

    static sqlite3_io_methods makeMethods() {
        sqlite3_io_methods m{};
        m.iVersion = 3;
        m.xClose = [](sqlite3_file* f) {
            int rc = methods(f)->xClose(of(f)->real());
            return rc;
        };
        m.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
            FaultyVfs* self = of(f)->owner;
            if (of(f)->kind == Kind::Record && at == self->failReadAt && self->readFailures > 0) {
                --self->readFailures;
                ++self->readsFailed;
                std::memset(buf, 0, static_cast<size_t>(n));
                return SQLITE_IOERR_CORRUPTFS;  // what the system VFS answers for EIO
            }
            return methods(f)->xRead(of(f)->real(), buf, n, at);
        };
        m.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
            FaultyVfs* self = of(f)->owner;
            // The header's read and write versions are 2 in the log's mode.
            const bool marksLog = at == 0 && n >= 20 && static_cast<const unsigned char*>(buf)[18] == 2;
            if (of(f)->kind == Kind::Record && marksLog && self->logSwitchFailures > 0) {
                --self->logSwitchFailures;
                return SQLITE_IOERR_WRITE;
            }
            if (of(f)->kind == Kind::Record && self->writeFailures > 0) {
                --self->writeFailures;
                return SQLITE_IOERR_WRITE;
            }
            if (of(f)->kind == Kind::Log && self->logLimit >= 0 && at + n > self->logLimit) {
                ++self->fullWrites;
                return SQLITE_FULL;
            }
            if (of(f)->kind == Kind::Record) ++self->recordWrites;
            return methods(f)->xWrite(of(f)->real(), buf, n, at);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return methods(f)->xTruncate(of(f)->real(), size);
        };
        m.xSync = [](sqlite3_file* f, int flags) { return methods(f)->xSync(of(f)->real(), flags); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return methods(f)->xFileSize(of(f)->real(), size);
        };
        m.xLock = [](sqlite3_file* f, int level) { return methods(f)->xLock(of(f)->real(), level); };
        m.xUnlock = [](sqlite3_file* f, int level) { return methods(f)->xUnlock(of(f)->real(), level); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return methods(f)->xCheckReservedLock(of(f)->real(), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return methods(f)->xFileControl(of(f)->real(), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return methods(f)->xSectorSize(of(f)->real()); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return methods(f)->xDeviceCharacteristics(of(f)->real());
        };
        m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            if (of(f)->owner->noSharedMemory) return SQLITE_IOERR_SHMMAP;
            return methods(f)->xShmMap(of(f)->real(), region, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return methods(f)->xShmLock(of(f)->real(), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { methods(f)->xShmBarrier(of(f)->real()); };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return methods(f)->xShmUnmap(of(f)->real(), deleteFlag);
        };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return methods(f)->xFetch(of(f)->real(), at, n, out);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return methods(f)->xUnfetch(of(f)->real(), at, p);
        };
        return m;
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
};

}  // namespace testsupport
