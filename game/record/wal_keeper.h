// The background keeper of the record's write-ahead log. It owns three connections of
// its own and one thread, keeps the log short and its fsyncs off the main thread:
//
// - Checkpoints: SQLite's automatic checkpoint is off on the main connection; the keeper checkpoints
//   PASSIVE (never waiting for the writer) after every 200 commits and every 250 ms while commits come.
// - Log restarts: a log that has grown to 256 frames (about 1 MiB; half of it once the main thread has paused
//   for 50 ms), or when asked (scene changes, pauses, going to the background), is emptied by a TRUNCATE
//   checkpoint on the keeper's connection, which then writes the new log's first frame and so makes the
//   fsync of its header.
//   A main-thread write that arrives during those few milliseconds waits for them (it is still committed
//   before it returns). Between restarts the keeper holds a read snapshot on the log (a guard, moved
//   forward as the log grows), which makes a main-thread commit append instead of starting the log over
//   itself and paying that fsync.
// - Should the keeper fall behind, the main thread waits for a restart after 768 commits, so that the log
//   never grows past about 3 MiB.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

class WalKeeper {
  public:
    WalKeeper() = default;
    // A keeper still running is stopped first (a joinable thread must not be destroyed).
    ~WalKeeper() { stop(); }
    WalKeeper(const WalKeeper&) = delete;
    WalKeeper& operator=(const WalKeeper&) = delete;

    // Opens the keeper's connections on the record file (through the VFS named, null for the default),
    // places the first guard and starts the thread. The log must hold a frame past its checkpointed end (the
    // caller has just committed).
    bool start(const std::string& path, const char* vfs = nullptr);
    // Stops the thread, releases the guard and closes the connections.
    void stop();
    bool running() const { return thread_.joinable(); }

    // Main thread, after each commit of its own; waits for a log restart when the keeper has fallen behind.
    void noteCommit();
    // Main thread: a checkpoint and a log restart now, waiting for them when wait is true.
    void requestCycle(bool wait);

    int checkpoints() const { return checkpoints_.load(); }
    int restarts() const { return restarts_.load(); }

  private:
    void loop();
    void cycle(bool restartWanted);
    bool beginGuard(int slot);
    void endGuard(int slot);
    void restartLog();

    sqlite3* ckpt_ = nullptr;  // checkpoints and restarts
    sqlite3* guards_[2] = {nullptr, nullptr};
    int guard_ = -1;                      // the slot holding the snapshot, or -1
    int logFrames_ = 0, backfilled_ = 0;  // from the last checkpoint

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable cycled_;
    bool stop_ = false, restartRequested_ = false;
    int64_t requested_ = 0, served_ = 0;    // restart requests made, and served by a finished cycle
    std::atomic<int> pending_{0};           // commits since the last cycle
    std::atomic<int> sinceRestart_{0};      // commits since the last log restart
    std::atomic<int64_t> lastCommitUs_{0};  // steady-clock time of the main thread's last commit
    std::atomic<int> checkpoints_{0}, restarts_{0};
};
