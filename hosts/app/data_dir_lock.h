// One game per data directory: an exclusive flock on a lock file in the directory, held for the life of the
// process, so that two games never write over each other's record.
#pragma once

#include <string>

class DataDirLock {
  public:
    enum class Result {
        Locked,       // this process now holds the directory
        Busy,         // another process holds it
        Unwritable,   // no file can be made in the directory (read-only, not a directory, missing): neither
                      // can a record, so no second game can write over one; play goes on without the lock
        Unavailable,  // the lock cannot be taken for another reason (say, a directory in its place): a game
                      // could not know whether another one plays on the record, and must not start
    };

    static constexpr const char* kFileName = "tessarind.lock";

    DataDirLock() = default;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    // Releases the lock.
    ~DataDirLock();

    // Takes the lock on the directory (its path ends with a separator) without waiting.
    Result acquire(const std::string& dir);
    // What the player is told, in the game's language, when another game holds the directory.
    static std::string busyMessage(const std::string& dir);

  private:
    int fd_ = -1;
};
