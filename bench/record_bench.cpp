// The player record's write-through against raw SQLite on the same kind of file, in the same run.
//
// Baselines: a prepared "UPDATE roleTable SET gold=?1 WHERE ID=1" on a WAL file with synchronous=NORMAL,
// once with SQLite's automatic checkpoint (its default) and once without any checkpoint (the bare statement).
// Measured: UserData::setCurrentMoney, which writes the same column through SQLManager (automatic checkpoint
// off, checkpoints and log restarts on a background thread). Goals: throughput at least 0.8 of the bare
// statement; in a fight series paced in 60 Hz frames, no frame whose writes leave less than a drawn fight
// frame's own work (6 ms) of the 16.7 ms frame budget, with the worst write given against that budget; the
// log never past 4 MiB.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/file_system.h"
#include "game/record/sql_manager.h"
#include "game/record/user_data.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string sourceDir() {
    return fs::path(__FILE__).parent_path().parent_path().string();
}

std::string tempDir() {
    static std::string dir = [] {
        std::string pattern = (fs::temp_directory_path() / "tessarind-record-bench-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        return std::string(mkdtemp(buf.data())) + "/";
    }();
    return dir;
}

struct RawRecord {
    sqlite3* db = nullptr;
    sqlite3_stmt* update = nullptr;
    int value = 0;
    RawRecord(const std::string& path, bool autoCheckpoint) {
        fs::remove(path);
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
        if (!autoCheckpoint) sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "create table roleTable (ID integer primary key autoincrement, gold int);"
                     " insert into roleTable values (1, 0);",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db, "update roleTable set gold=?1 where ID = 1", -1, SQLITE_PREPARE_PERSISTENT,
                           &update, nullptr);
    }
    ~RawRecord() {
        sqlite3_finalize(update);
        sqlite3_close(db);
    }
    void write() {
        sqlite3_bind_int(update, 1, ++value);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
};

UserData* userData() {
    static UserData* u = [] {
        engine::Log::setSink([](const std::string&) {});  // the record logs every column it loads
        std::string content = sourceDir() + "/content/";
        bool shipped = fs::exists(content + "xml/SystemConfig.xml");
        engine::FileSystem::getInstance()->setResourceRoot(shipped ? content
                                                                   : sourceDir() + "/tests/fixtures/data/");
        engine::FileSystem::getInstance()->setWritablePath(tempDir());
        UserData* d = UserData::getInstance();
        engine::Log::setSink(nullptr);
        return d;
    }();
    return u;
}

void BM_RawPreparedUpdate(benchmark::State& state) {
    RawRecord raw(tempDir() + "raw-gbench.db", false);
    for (auto _ : state) raw.write();
}
BENCHMARK(BM_RawPreparedUpdate);

void BM_UserDataAddCurrentMoney(benchmark::State& state) {
    UserData* u = userData();
    for (auto _ : state) u->setCurrentMoney(u->getCurrentMoney() + 1);
}
BENCHMARK(BM_UserDataAddCurrentMoney);

// Per-write times of one measured series.
struct Series {
    std::vector<double> us;
    double totalUs = 0;
    template <typename F>
    void run(int n, F&& write) {
        for (int i = 0; i < n; ++i) {
            auto t0 = Clock::now();
            write();
            double d = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            us.push_back(d);
            totalUs += d;
        }
    }
    double mean() const { return totalUs / static_cast<double>(us.size()); }
    double percentile(double p) {
        std::sort(us.begin(), us.end());
        return us[std::min(us.size() - 1, static_cast<size_t>(static_cast<double>(us.size()) * p))];
    }
    double worst() {
        std::sort(us.begin(), us.end());
        return us.back();
    }
    size_t over(double limitUs) const {
        return static_cast<size_t>(
            std::count_if(us.begin(), us.end(), [limitUs](double v) { return v > limitUs; }));
    }
};

void print(const char* what, Series& s) {
    std::printf("  %-36s %7.2f / %7.1f / %8.1f   (%zu over 1 ms)\n", what, s.mean(), s.percentile(0.999),
                s.worst(), s.over(1000));
}

double loadAverage() {
    double l = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &l) != 1) l = 0;
        std::fclose(f);
    }
    return l;
}

void report() {
    const int blocks = 100, perBlock = 1000;  // 100,000 writes per series, interleaved block by block
    Series rawAuto, rawBare, ours;
    UserData* u = userData();
    SQLManager* sql = SQLManager::getInstance();
    int restarts0 = sql->logRestarts();
    {
        RawRecord autoRaw(tempDir() + "raw-auto.db", true), bareRaw(tempDir() + "raw-bare.db", false);
        for (int b = 0; b < blocks; ++b) {
            rawAuto.run(perBlock, [&] { autoRaw.write(); });
            rawBare.run(perBlock, [&] { bareRaw.write(); });
            ours.run(perBlock, [u] { u->setCurrentMoney(u->getCurrentMoney() + 1); });
        }
    }
    int restartsTight = sql->logRestarts() - restarts0;
    auto walBytes =
        fs::exists(tempDir() + "tessarindDb.db-wal") ? fs::file_size(tempDir() + "tessarindDb.db-wal") : 0;

    std::printf("load average %.1f on %u cores\n", loadAverage(), std::thread::hardware_concurrency());
    std::printf(
        "back-to-back writes, %d per series, interleaved (mean / 99.9th percentile / worst, microseconds):\n",
        blocks * perBlock);
    print("raw UPDATE, automatic checkpoint", rawAuto);
    print("raw UPDATE, no checkpoint", rawBare);
    print("UserData::setCurrentMoney", ours);
    std::printf("  (record: %d background checkpoints, %d log restarts, log %.1f MB at the end)\n",
                sql->backgroundCheckpoints(), restartsTight, static_cast<double>(walBytes) / 1e6);
    std::printf("ratio setCurrentMoney/raw-no-checkpoint throughput: %.2f (goal >= 0.8)\n",
                rawBare.mean() / ours.mean());
    std::printf("ratio setCurrentMoney/raw-automatic-checkpoint throughput: %.2f\n",
                rawAuto.mean() / ours.mean());
    double worst = ours.worst(), p999 = ours.percentile(0.999);
    std::printf("back-to-back main-thread write: worst %.2f ms of the 16.7 ms frame budget, 99.9th %.1f us\n",
                worst / 1000, p999);

    // Play-like: fights of 1,200 frames (twenty seconds) paced at 60 Hz, with a strike's four writes (its
    // stake, the bowl, the gold and the gold account's strikes) every sixth frame, 40 commits a second, more
    // than six times the rate of a headless autoplay; then a scene change (SQLManager::checkpointNow, timed
    // apart). Between frames the main thread sleeps, as it does while the frame's other work and the vsync
    // take their time.
    constexpr double kFrameBudgetUs = 1e6 / 60;
    constexpr double kFightFrameUs = 6000;  // a drawn fight frame (fight_frame_bench)
    const int fights = 2, frames = 1200, writesPerStrike = 4, framesPerStrike = 6;
    Series paced, frameWrites, sceneChanges;
    restarts0 = sql->logRestarts();
    int checkpoints0 = sql->backgroundCheckpoints();
    uintmax_t longestLog = 0;
    for (int f = 0; f < fights; ++f) {
        auto next = Clock::now();
        for (int frame = 0; frame < frames; ++frame) {
            next += std::chrono::microseconds(static_cast<int64_t>(kFrameBudgetUs));
            if (frame % framesPerStrike == 0) {
                double before = paced.totalUs;
                paced.run(writesPerStrike, [u] { u->setCurrentMoney(u->getCurrentMoney() + 1); });
                frameWrites.us.push_back(paced.totalUs - before);
                frameWrites.totalUs += paced.totalUs - before;
            }
            std::error_code ec;
            longestLog = std::max(longestLog, fs::file_size(tempDir() + "tessarindDb.db-wal", ec));
            std::this_thread::sleep_until(next);
        }
        sceneChanges.run(1, [sql] { sql->checkpointNow(); });
    }
    std::printf("fights of %d frames at 60 Hz, %d writes every %d frames, a scene change between them:\n",
                frames, writesPerStrike, framesPerStrike);
    print("UserData::setCurrentMoney", paced);
    print("the writes of one frame with a strike", frameWrites);
    std::printf("  (record: %d background checkpoints, %d log restarts, longest log %.2f MB)\n",
                sql->backgroundCheckpoints() - checkpoints0, sql->logRestarts() - restarts0,
                static_cast<double>(longestLog) / 1e6);
    std::printf("  scene change (checkpointNow): mean %.0f us, worst %.0f us\n", sceneChanges.mean(),
                sceneChanges.worst());
    const size_t overBudget = frameWrites.over(kFrameBudgetUs - kFightFrameUs);
    worst = paced.worst();
    std::printf(
        "goal frames over budget by record writes in fights = 0: %s (%zu of %d; worst write %.2f ms of "
        "the %.1f ms frame budget, ratio %.3f)\n",
        overBudget == 0 ? "met" : "MISSED", overBudget, fights * frames, worst / 1000, kFrameBudgetUs / 1000,
        worst / kFrameBudgetUs);
    std::printf("goal log under 4 MiB in fights: %s (longest %.2f MB)\n",
                longestLog < (4u << 20) ? "met" : "MISSED", static_cast<double>(longestLog) / 1e6);
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report();
    SQLManager::getInstance()->close();
    std::error_code ec;
    fs::remove_all(tempDir(), ec);
    return 0;
}
