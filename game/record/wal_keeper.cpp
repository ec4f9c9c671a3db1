// The record's log keeper: background checkpoints, the guard snapshot and log restarts.
#include "game/record/wal_keeper.h"

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/log.h"

namespace {
// Commits after which a checkpoint runs without waiting for the period.
constexpr int kCheckpointCommits = 200;
// A log with commits in it is checkpointed at least this often.
constexpr auto kPeriod = std::chrono::milliseconds(250);
// The log is started over once it holds this many frames (one frame is a 4 KiB page, so about 1 MiB),
// whatever the main thread is doing; at half of it when the main thread has written nothing for a while.
constexpr int kRestartFrames = 256;
constexpr int kIdleRestartFrames = kRestartFrames / 2;
constexpr int64_t kIdleUs = 50000;
// Commits after the last restart past which the main thread itself waits for one, should the keeper have
// fallen behind (a slow disk, a starved thread): at one frame per commit the log stays near 3 MiB.
constexpr int kBackstopCommits = 768;
// Longest the keeper waits, holding back the main thread's writes, for a reader to finish before it empties
// the log; past it the restart is tried again at the next cycle.
constexpr auto kRestartWait = std::chrono::milliseconds(100);

int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The keeper's busy handler. Emptying the log waits for the main thread's write in progress and for readers:
// poll often, and give up soon rather than hold the main thread's next write back for long.
int waitBriefly(void*, int tries) {
    static thread_local std::chrono::steady_clock::time_point since;
    if (tries == 0) since = std::chrono::steady_clock::now();
    if (std::chrono::steady_clock::now() - since > kRestartWait) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    return 1;
}

bool run(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    return rc == SQLITE_OK;
}
}  // namespace

bool WalKeeper::start(const std::string& path, const char* vfs) {
    auto open = [&path, vfs](sqlite3** db) {
        if (sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READWRITE, vfs) != SQLITE_OK) {
            ENGINE_LOG("SQLManager: the log keeper cannot open %s: %s", path.c_str(), sqlite3_errmsg(*db));
            sqlite3_close_v2(*db);
            *db = nullptr;
            return false;
        }
        sqlite3_busy_timeout(*db, 2000);
        // Never fold the log into the file when these connections close; the main connection does that.
        sqlite3_db_config(*db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return true;
    };
    if (!open(&ckpt_) || !open(&guards_[0]) || !open(&guards_[1])) {
        stop();
        return false;
    }
    // A connection that has not read the file has not opened the log yet.
    run(ckpt_, "select count(*) from sqlite_master");
    // The new log's first commit need not be synced; the fsync of its header is what keeps the log sound.
    run(ckpt_, "PRAGMA synchronous=NORMAL");
    sqlite3_busy_handler(ckpt_, waitBriefly, nullptr);
    if (!beginGuard(0)) ENGINE_LOG("SQLManager: the log keeper cannot hold a snapshot");
    guard_ = 0;
    stop_ = false;
    restartRequested_ = false;
    lastCommitUs_ = nowUs();
    sinceRestart_ = 0;
    thread_ = std::thread(&WalKeeper::loop, this);
    return true;
}

void WalKeeper::stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    if (guard_ >= 0) endGuard(guard_);
    guard_ = -1;
    for (sqlite3** db : {&ckpt_, &guards_[0], &guards_[1]}) {
        if (*db) sqlite3_close_v2(*db);
        *db = nullptr;
    }
    logFrames_ = backfilled_ = 0;
}

void WalKeeper::noteCommit() {
    lastCommitUs_.store(nowUs(), std::memory_order_relaxed);
    if (pending_.fetch_add(1, std::memory_order_relaxed) + 1 == kCheckpointCommits) {
        std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_one();
    }
    // Tried again every 128 commits when a restart could not be made (a reader outside holding the log).
    const int since = sinceRestart_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (since >= kBackstopCommits && (since - kBackstopCommits) % 128 == 0) requestCycle(true);
}

void WalKeeper::requestCycle(bool wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) return;
    restartRequested_ = true;
    int64_t mine = ++requested_;
    wake_.notify_one();
    if (wait) cycled_.wait_for(lock, std::chrono::seconds(5), [&] { return served_ >= mine || stop_; });
}

bool WalKeeper::beginGuard(int slot) {
    sqlite3* db = guards_[slot];
    if (!run(db, "BEGIN")) return false;
    // Reading starts the read transaction; it lasts until COMMIT.
    if (!run(db, "select count(*) from roleTable")) {
        run(db, "COMMIT");
        return false;
    }
    return true;
}

void WalKeeper::endGuard(int slot) {
    run(guards_[slot], "COMMIT");
}

void WalKeeper::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, kPeriod, [this] {
            return stop_ || restartRequested_ || pending_.load() >= kCheckpointCommits;
        });
        if (stop_) break;
        bool restartWanted = restartRequested_;
        restartRequested_ = false;
        int64_t serving = requested_;
        // Commits to checkpoint, a guard to move forward, or a long log waiting for the main thread to idle.
        bool work =
            restartWanted || pending_.load() > 0 || backfilled_ < logFrames_ || logFrames_ >= kRestartFrames;
        lock.unlock();
        if (work) cycle(restartWanted);
        lock.lock();
        served_ = serving;
        cycled_.notify_all();
    }
    cycled_.notify_all();
}

void WalKeeper::cycle(bool restartWanted) {
    pending_.store(0);
    int log = 0, done = 0;
    // 1. Checkpoint as far as the guard's snapshot allows.
    int rc = sqlite3_wal_checkpoint_v2(ckpt_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) ENGINE_LOG("SQLManager: checkpoint failed, code %d", rc);
    checkpoints_.fetch_add(1);
    // 2. Frames past the guard: move the guard forward and checkpoint up to it. The new snapshot reads the
    //    log, because the log holds frames past its checkpointed end (a snapshot of a fully checkpointed log
    //    would read the file alone and no longer hold the log back).
    if (rc == SQLITE_OK && done < log) {
        int next = 1 - guard_;
        if (beginGuard(next)) {
            endGuard(guard_);
            guard_ = next;
            rc = sqlite3_wal_checkpoint_v2(ckpt_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
            checkpoints_.fetch_add(1);
        }
    }
    logFrames_ = log;
    backfilled_ = done;
    // 3. Start the log over, here rather than on the main thread: when asked, when it has grown long, or
    //    sooner in a pause of the main thread's writes.
    if (rc != SQLITE_OK) return;
    const bool idle = nowUs() - lastCommitUs_.load() >= kIdleUs;
    const bool due = log >= kRestartFrames || (idle && log >= kIdleRestartFrames);
    if ((restartWanted && (log > 1 || done < log)) || due) restartLog();
}

void WalKeeper::restartLog() {
    // The guard's snapshot holds the log back: release it, then checkpoint TRUNCATE, which waits for a
    // main-thread write in progress, holds back the next one, copies what is left into the file and empties
    // the log. The main file alone is then the whole record.
    if (guard_ >= 0) endGuard(guard_);
    int log = 0, done = 0;
    int rc = sqlite3_wal_checkpoint_v2(ckpt_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log, &done);
    checkpoints_.fetch_add(1);
    if (rc == SQLITE_OK) {
        restarts_.fetch_add(1);
        sinceRestart_.store(0);
        // The new log's first frame (row 1's page rewritten unchanged), so that the fsync of its header is
        // made here. When the main thread has written first, it has made that fsync itself.
        sqlite3_busy_handler(ckpt_, nullptr, nullptr);
        if (run(ckpt_, "BEGIN IMMEDIATE")) {
            bool ok = run(ckpt_, "update roleTable set ID = ID where ID = 1");
            if (!(ok && run(ckpt_, "COMMIT"))) run(ckpt_, "ROLLBACK");
        }
        sqlite3_busy_handler(ckpt_, waitBriefly, nullptr);
    } else if (rc != SQLITE_BUSY) {
        ENGINE_LOG("SQLManager: emptying the log failed, code %d", rc);
    }
    // A snapshot on the log again, so that the main thread appends rather than starting the log over, then
    // that frame copied into the file.
    if (guard_ >= 0 && !beginGuard(guard_)) ENGINE_LOG("SQLManager: the log keeper lost its snapshot");
    sqlite3_wal_checkpoint_v2(ckpt_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
    logFrames_ = log;
    backfilled_ = done;
}
