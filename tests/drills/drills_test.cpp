// Drills on the real program: killed at random moments in the middle of play, started on a record cut short,
// playing on with a full disk, and started with a writable or resource directory that is not a directory;
// two hours of play watched for the log's size; a second game on a directory in use; a healthy record whose
// -shm or -wal cannot be used; killed at each step of setting a damaged record aside. After each, the record
// is read back with the SQLite API: intact, and no committed value lost.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kProgram = TESSARIND_BINARY_DIR "/tessarind";
// The same program with the drills' kill hook, for the drills that time a kill by it.
const std::string kDrillProgram = TESSARIND_DRILL_PROGRAM;
const std::string kAssets = TESSARIND_ASSETS_DIR;

struct Child {
    pid_t pid = -1;
    std::string output;  // file holding its stdout and stderr
};

// Starts the program with args; fileLimit (bytes) caps every file it writes, as a full disk would; killAt
// (when given) starts the drills' program instead, killed at that step of setting a damaged record aside.
Child start(const std::vector<std::string>& args, const std::string& output, rlim_t fileLimit = RLIM_INFINITY,
            int killAt = 0) {
    Child c{-1, output};
    std::vector<std::string> all = {killAt > 0 ? kDrillProgram : kProgram};
    all.insert(all.end(), args.begin(), args.end());
    c.pid = fork();
    if (c.pid == 0) {
        int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        if (fileLimit != RLIM_INFINITY) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing
            rlimit lim{fileLimit, fileLimit};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        if (killAt > 0) setenv("TESSARIND_DRILL_KILL_AT", std::to_string(killAt).c_str(), 1);
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return c;
}

// Waits for the child; its exit status, or nothing when it did not end within the timeout (it is killed).
std::optional<int> finish(const Child& c, std::chrono::seconds timeout = 120s) {
    auto until = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(c.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(10ms);
    }
    return status;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Record {
    std::string integrity;
    int64_t gold = 0, cost = 0, gain = 0;
};

// The record as a fresh reader sees it, after SQLite's own recovery of the log.
std::optional<Record> readRecord(const std::string& dbPath) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    Record r;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        r.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    bool row = false;
    if (sqlite3_prepare_v2(db, "select gold, totleCost, totleGain from roleTable where ID = 1", -1, &st,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        r.gold = sqlite3_column_int64(st, 0);
        r.cost = sqlite3_column_int64(st, 1);
        r.gain = sqlite3_column_int64(st, 2);
        row = true;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!row) return std::nullopt;
    return r;
}

// Folds the log into the file and leaves it in rollback mode, so that the file alone is the whole record.
void foldLog(const std::string& dbPath) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

// Sets or clears the file's immutable flag (root only); false when the file system refuses it.
bool setImmutable(const std::string& path, bool on) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

// Makes a file that this program may not write: immutable for root (whom rights do not stop), else rights
// of mode. False when that cannot be done here.
bool makeUnwritable(const std::string& path, fs::perms mode) {
    if (geteuid() == 0) return setImmutable(path, true);
    std::error_code ec;
    fs::permissions(path, mode, ec);
    return !ec;
}

// The record's files in the directory (all but the -shm, an index SQLite may make again) with the size and
// a hash of their bytes.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("tessarindDb", 0) != 0 || name == "tessarindDb.db-shm") continue;
        const std::string bytes = slurp(e.path().string());
        files[name] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
    }
    return files;
}

// Leaves a committed change in the record's log, as a program killed in play would.
void leaveALog(const std::string& dbPath) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; update roleTable set gold = 4321 where ID = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

class DrillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("drill-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        umount2(data().c_str(), MNT_DETACH);  // the full-disk drill's tmpfs, when there is one
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(data(), ec)) setImmutable(e.path().string(), false);
        fs::permissions(dir_ / "data", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    std::string data() const { return (dir_ / "data").string(); }
    std::string db() const { return data() + "/tessarindDb.db"; }
    std::string out(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> autoplay(int seconds, const std::string& dataDir) const {
        return {"--headless", "--autoplay", std::to_string(seconds),
                "--fight",    "40001",      "--data-dir",
                dataDir,      "--assets",   kAssets};
    }
    // One whole autoplay run that must end well; returns its output.
    std::string playThrough(int seconds, rlim_t fileLimit = RLIM_INFINITY) {
        Child c = start(autoplay(seconds, data()), out("play.txt"), fileLimit);
        auto status = finish(c);
        std::string text = slurp(c.output);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << text;
        EXPECT_NE(text.find("autoplay:"), std::string::npos) << text;
        return text;
    }
    fs::path dir_;
};

// Killed at random moments of play, twenty times over the same record: every time the record is intact,
// gold is never negative and the lifetime stake never goes back.
TEST_F(DrillTest, KilledAtRandomMomentsTheRecordStaysWhole) {
    std::random_device rd;
    unsigned seed = rd();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(80, 900);
    int64_t lastCost = 0, lastGain = 0;
    int seen = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child c = start(autoplay(100000, data()), out("kill.txt"));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(c.pid, SIGKILL);
        auto status = finish(c);
        ASSERT_TRUE(status);
        if (!fs::exists(db())) continue;  // killed before the record was made
        auto r = readRecord(db());
        if (!r) continue;  // killed between creating the file and its first row
        ++seen;
        EXPECT_EQ(r->integrity, "ok");
        EXPECT_GE(r->gold, 0);
        EXPECT_GE(r->cost, lastCost);
        EXPECT_GE(r->gain, lastGain);
        lastCost = r->cost;
        lastGain = r->gain;
    }
    EXPECT_GT(seen, 10) << "the program was killed before it had made its record too often";
    EXPECT_GT(lastCost, 0) << "twenty rounds of play staked nothing";
}

// A record cut at assorted lengths: the program starts, plays and ends well every time, and afterwards the
// record is whole again (recovered, or set aside and begun afresh).
TEST_F(DrillTest, ARecordCutShortIsRecoveredOrSetAside) {
    playThrough(20);
    foldLog(db());
    const std::string good = out("good.db");
    fs::copy_file(db(), good);
    const auto size = static_cast<int64_t>(fs::file_size(good));
    std::mt19937 rng(static_cast<std::mt19937::result_type>(size));
    std::vector<int64_t> lengths = {0, 1, 16, 99, 100, 512, 4096, size - 1};
    for (int i = 0; i < 4; ++i) lengths.push_back(std::uniform_int_distribution<int64_t>(1, size - 1)(rng));
    for (int64_t length : lengths) {
        SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(size));
        fs::remove_all(data());
        fs::create_directories(data());
        fs::copy_file(good, db());
        fs::resize_file(db(), static_cast<uintmax_t>(length));
        playThrough(2);
        auto r = readRecord(db());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->integrity, "ok");
        EXPECT_GE(r->gold, 0);
    }
}

// The disk fills while the program plays: it plays on and ends well, says the writes failed, and what was
// committed before the disk filled is still there.
TEST_F(DrillTest, AFullDiskLosesNothingCommittedBefore) {
    struct Case {
        const char* name;
        bool tmpfs;  // a small tmpfs for the writable directory (needs root); else a file-size limit
    };
    for (const Case& c : {Case{"file-size limit", false}, Case{"small tmpfs", true}}) {
        SCOPED_TRACE(c.name);
        umount2(data().c_str(), MNT_DETACH);
        fs::remove_all(data());
        fs::create_directories(data());
        playThrough(20);
        foldLog(db());
        auto before = readRecord(db());
        ASSERT_TRUE(before);
        rlim_t limit = RLIM_INFINITY;
        if (c.tmpfs) {
            fs::rename(db(), out("before.db"));
            std::string opts = "size=" + std::to_string(fs::file_size(out("before.db")) + 8192);
            if (mount("tmpfs", data().c_str(), "tmpfs", 0, opts.c_str()) != 0) {
                std::printf("full-disk drill on tmpfs skipped: cannot mount (%s)\n", std::strerror(errno));
                continue;
            }
            fs::copy_file(out("before.db"), db());
        } else {
            limit = fs::file_size(db());  // the log cannot grow, the record file cannot grow
        }
        std::string text = playThrough(30, limit);
        bool logged = text.find("failed") != std::string::npos || text.find("cannot") != std::string::npos;
        EXPECT_TRUE(logged) << "no failed write was logged:\n" << text;
        // Read from a copy on a disk with room: a reader needs space of its own for the log's index.
        const std::string copy = out("after.db");
        for (const char* suffix : {"", "-wal"}) {
            fs::remove(copy + suffix);
            if (fs::exists(db() + suffix)) fs::copy_file(db() + suffix, copy + suffix);
        }
        auto after = readRecord(copy);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->integrity, "ok");
        EXPECT_GE(after->cost, before->cost);
        EXPECT_GE(after->gain, before->gain);
        EXPECT_GE(after->gold, 0);
    }
}

// The writable or the resource directory is not a usable directory: the program still starts, plays on its
// in-memory record and ends well.
TEST_F(DrillTest, AnUnusableDirectoryDoesNotStopThePlay) {
    const std::string file = out("not-a-directory");
    std::ofstream(file) << "x";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"writable directory is a file", autoplay(5, file), false},
        {"writable directory below a file", autoplay(5, file + "/sub"), false},
        {"resource directory is a file",
         {"--headless", "--seconds", "2", "--data-dir", data(), "--assets", file},
         false},
        {"writable directory without permissions", autoplay(5, data()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) {
            std::printf("drill \"%s\" skipped: permissions do not stop root\n", c.name);
            continue;
        }
        if (c.needsNonRoot) fs::permissions(data(), fs::perms::none);
        Child child = start(c.args, out("dir.txt"));
        auto status = finish(child);
        std::string text = slurp(child.output);
        ASSERT_TRUE(status) << "still running:\n" << text;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << text;
        if (c.needsNonRoot) fs::permissions(data(), fs::perms::owner_all);
    }
}

// Two game hours of autoplay: the log never grows past 4 MiB (watched from outside every 2 ms), and after the
// clean exit the file alone is the whole record.
TEST_F(DrillTest, TheLogStaysShortThroughTwoGameHoursAndAnExitLeavesTheFileAlone) {
    Child c = start(autoplay(7200, data()), out("long.txt"));
    uintmax_t longest = 0;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + 600s;
    while (waitpid(c.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &status, 0);
            break;
        }
        std::error_code ec;
        uintmax_t size = fs::file_size(db() + "-wal", ec);
        if (!ec) longest = std::max(longest, size);
        std::this_thread::sleep_for(2ms);
    }
    std::string text = slurp(c.output);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    EXPECT_NE(text.find("autoplay:"), std::string::npos) << text;
    EXPECT_LT(longest, 4u << 20) << "the log reached " << longest << " bytes";
    EXPECT_FALSE(fs::exists(db() + "-wal")) << "the log was left behind";
    const std::string alone = out("alone.db");
    fs::copy_file(db(), alone);
    auto r = readRecord(alone);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->integrity, "ok");
    EXPECT_GT(r->cost, 0) << "two hours of play staked nothing, or the file missed it";
}

// A second game on a directory in use is refused with a line naming the directory and a non-zero status,
// while the first plays on: its lifetime stake, read from outside every 20 ms, never goes back.
TEST_F(DrillTest, ASecondGameOnADirectoryInUseIsRefused) {
    Child first = start(autoplay(100000, data()), out("first.txt"));
    int64_t last = 0;
    int reads = 0;
    auto readAndCheck = [&] {
        std::this_thread::sleep_for(20ms);
        auto r = readRecord(db());
        if (!r) return;
        ++reads;
        EXPECT_GE(r->cost, last) << "the lifetime stake went back";
        last = std::max(last, r->cost);
    };
    for (int i = 0; i < 3000 && last == 0; ++i) readAndCheck();
    ASSERT_GT(last, 0) << "the first game never staked anything:\n" << slurp(first.output);
    Child second = start(autoplay(100000, data()), out("second.txt"));
    int status = 0;
    while (waitpid(second.pid, &status, WNOHANG) == 0) {
        readAndCheck();
        if (reads > 3000) {  // a minute: the second game was not refused
            kill(second.pid, SIGKILL);
            waitpid(second.pid, &status, 0);
            break;
        }
    }
    for (int i = 0; i < 50; ++i) readAndCheck();  // the first plays on
    kill(first.pid, SIGKILL);
    finish(first);
    std::string text = slurp(second.output);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(text.find("另一个游戏正在使用这个存档目录，请先关闭那个游戏再打开。\n" + data()),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("autoplay:"), std::string::npos) << "the second game played:\n" << text;
}

// A healthy record whose -shm or -wal cannot be used: the game plays on in memory and says so; the files
// stay byte for byte as they were, and nothing is set aside.
TEST_F(DrillTest, AHealthyRecordWhoseShmOrWalCannotBeUsedIsLeftAsItIs) {
    struct Case {
        const char* name;
        bool withLog;                                   // a committed change waiting in the -wal
        std::function<bool(const std::string&)> spoil;  // false when it cannot be done here
    };
    const Case cases[] = {
        {"an -shm that cannot be opened", false,
         [](const std::string& db) {
             std::ofstream(db + "-shm").close();
             return makeUnwritable(db + "-shm", fs::perms::none);
         }},
        {"a directory in place of the -shm", true,
         [](const std::string& db) {
             fs::remove(db + "-shm");
             return fs::create_directory(db + "-shm");
         }},
        {"a read-only -wal", true,
         [](const std::string& db) {
             fs::remove(db + "-shm");
             return makeUnwritable(db + "-wal", fs::perms::owner_read);
         }},
    };
    playThrough(5);
    const std::string good = out("good.db");
    fs::copy_file(db(), good);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(data())) setImmutable(e.path().string(), false);
        fs::remove_all(data());
        fs::create_directories(data());
        fs::copy_file(good, db());
        if (c.withLog) leaveALog(db());
        if (!c.spoil(db())) {
            std::printf("drill case \"%s\" skipped: cannot make the file unusable here\n", c.name);
            continue;
        }
        auto before = snapshot(data());
        std::string text = playThrough(3);
        EXPECT_NE(text.find("progress will not be saved"), std::string::npos) << text;
        EXPECT_EQ(text.find("damaged"), std::string::npos) << text;
        EXPECT_EQ(snapshot(data()), before) << "the record's files changed, or a copy was set aside";
    }
}

// A damaged record (not a database, with a log beside it) set aside by a program killed at each step in turn:
// at every kill either the original files or a whole copy under tessarindDb.db.corrupt-<ms> are there, and
// the next start leaves a healthy record, the whole copy and no helper link.
TEST_F(DrillTest, KilledAtEachStepOfSettingADamagedRecordAsideLosesNothing) {
    const std::string damaged = "this is not a database\n", log = "a log of the damaged record";
    // True when the damaged file and its log are under name (the original one or a copy's).
    auto holds = [&](const std::string& name) {
        return fs::exists(name) && slurp(name) == damaged && fs::exists(name + "-wal") &&
               slurp(name + "-wal") == log;
    };
    auto wholeCopies = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(data())) {
            const std::string name = e.path().string();
            if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
                holds(name))
                ++n;
        }
        return n;
    };
    bool ranThrough = false, killedOnce = false;
    for (int step = 1; step <= 20 && !ranThrough; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        fs::remove_all(data());
        fs::create_directories(data());
        std::ofstream(db(), std::ios::binary) << damaged;
        std::ofstream(db() + "-wal", std::ios::binary) << log;
        Child c = start(autoplay(2, data()), out("aside.txt"), RLIM_INFINITY, step);
        auto status = finish(c);
        ASSERT_TRUE(status);
        ranThrough = !(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
        if (!ranThrough) {
            killedOnce = true;
            EXPECT_TRUE(holds(db()) || wholeCopies() > 0) << "neither the original nor a whole copy is left";
            playThrough(2);  // the next start
        }
        EXPECT_GE(wholeCopies(), 1);
        auto r = readRecord(db());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->integrity, "ok");
        for (const auto& e : fs::directory_iterator(data()))
            EXPECT_EQ(e.path().string().find(".check"), std::string::npos) << e.path();
    }
    EXPECT_TRUE(ranThrough) << "the set-aside never ran to its end";
    EXPECT_TRUE(killedOnce) << "no start was killed: the program the drill ran has no kill hook";
}

// The kill hook is the drills' alone: the program make install and the package ship from build/ does not read
// its variable, and the drills' program does (which shows the search finds it where it is).
TEST(DrillProgram, OnlyTheDrillsProgramCarriesTheKillHook) {
    const struct {
        std::string program;
        bool carriesHook;
    } cases[] = {{kProgram, false}, {kDrillProgram, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const std::string bytes = slurp(c.program);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.find("TESSARIND_DRILL_KILL_AT") != std::string::npos, c.carriesHook);
    }
}

}  // namespace
