// The record's log keeper: background checkpoints, the guard snapshot and log restarts.
#include "game/record/wal_keeper.h"

#include <sqlite3.h>

#include <chrono>
#include <functional>

#include "engine/core/log.h"

namespace {
// Commits after which a checkpoint runs (SQLite's own default for its automatic checkpoint).
constexpr int kCheckpointCommits = 1000;
// A log with commits in it is checkpointed at least this often.
constexpr auto kPeriod = std::chrono::milliseconds(500);
// Without being asked, the log is started over once it holds this many frames and the main thread has
// written nothing for this long.
constexpr int kRestartFrames = 1000;
constexpr int64_t kIdleUs = 2000000;

int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool run(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    return rc == SQLITE_OK;
}
}  // namespace

bool WalKeeper::start(const std::string& path) {
    auto open = [&path](sqlite3** db) {
        if (sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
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
    // The log file is cut back to 4 MB when this connection starts it over (after a long stretch of writes
    // without a pause it may have grown far beyond).
    run(ckpt_, "PRAGMA journal_size_limit=4194304");
    if (!beginGuard(0)) ENGINE_LOG("SQLManager: the log keeper cannot hold a snapshot");
    guard_ = 0;
    stop_ = false;
    restartRequested_ = false;
    lastCommitUs_ = nowUs();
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
    // 3. Start a fully checkpointed log over, here rather than on the main thread.
    bool idle = nowUs() - lastCommitUs_.load() >= kIdleUs;
    if (rc == SQLITE_OK && done == log && log > 1 && ((log >= kRestartFrames && idle) || restartWanted))
        restartLog();
}

void WalKeeper::restartLog() {
    // Take the write lock without waiting: when the main thread is writing, another time. This transaction's
    // snapshot reads the file alone (the log is fully checkpointed), which lets its commit start the log
    // over.
    sqlite3_busy_timeout(ckpt_, 0);
    bool locked = run(ckpt_, "BEGIN IMMEDIATE");
    sqlite3_busy_timeout(ckpt_, 2000);
    if (!locked) return;
    // From here a main-thread write waits (a few milliseconds, for the header's fsync).
    if (guard_ >= 0) endGuard(guard_);
    // Rewrites row 1's page unchanged: the first frame of the new log, whose header is synced here.
    bool ok = run(ckpt_, "update roleTable set ID = ID where ID = 1");
    ok = run(ckpt_, "COMMIT") && ok;
    if (!ok) run(ckpt_, "ROLLBACK");
    // The new log holds a frame past its checkpointed end, so the new guard's snapshot reads it.
    if (guard_ >= 0 && !beginGuard(guard_)) ENGINE_LOG("SQLManager: the log keeper lost its snapshot");
    int log = 0, done = 0;
    sqlite3_wal_checkpoint_v2(ckpt_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
    // A main-thread commit that slipped in before the lock made this frame an append instead.
    if (ok && log < logFrames_) restarts_.fetch_add(1);
    logFrames_ = log;
    backfilled_ = done;
}
