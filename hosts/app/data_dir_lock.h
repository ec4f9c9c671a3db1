// One game per data directory: an exclusive flock on a lock file in the directory, held for the life of the
// process, so that two games never write over each other's record.
#pragma once

#include <string>

class DataDirLock {
  public:
    enum class Result {
        Locked,       // this process now holds the directory
        Busy,         // another process holds it
        Unavailable,  // no lock file can be made there (the directory is not usable); play goes on
    };

    static constexpr const char* kFileName = "tessarind.lock";

    DataDirLock() = default;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    // Releases the lock.
    ~DataDirLock();

    // Takes the lock on the directory (its path ends with a separator) without waiting.
    Result acquire(const std::string& dir);
    // What the player is told when another game holds the directory.
    static std::string busyMessage(const std::string& dir);

  private:
    int fd_ = -1;
};
