// The record on a hostile machine, each fault injected by a VFS over the system's (faulty_vfs.h) or by a
// read-only bind of the folder: one failed read at start-up, a filesystem without shared memory, an I/O
// error while the log mode is switched, a file that opens read-only, a read-only filesystem, a path longer
// than SQLite takes and a nearly full disk.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/reset_registry.h"
#include "game/record/sql_manager.h"
#include "tests/game/record/faulty_vfs.h"
#include "tests/game/record/record_test_support.h"
#include "tests/read_only_dir.h"

using testsupport::FaultyVfs;
using testsupport::LogCapture;
using testsupport::sqliteCli;
using testsupport::TempDir;
using State = SQLManager::State;

namespace {
class HostileRecord : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::sqliteCliAvailable())
            << "the sqlite3 client is needed (scripts/install-deps)";
        testsupport::useRoots(testsupport::fixtureRoot(), dir_.path());
    }
    // The record's connections (and its keeper's thread) go before the VFS they were opened through.
    void TearDown() override { store()->close(); }
    std::string db() const { return dir_.file("tessarindDb.db"); }
    std::string cli(const std::string& sql) const { return sqliteCli(db(), sql); }
    static SQLManager* store() { return SQLManager::getInstance(); }
    // A record as the game leaves it at a clean exit, holding the gold given.
    void storedRecord(int gold) {
        store()->createDB();
        store()->save("gold", gold);
        store()->close();
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Declared first, so that it is gone last. Every fault is off until a test sets it.
    FaultyVfs vfs_;
    TempDir dir_;
    LogCapture log_;
};
}  // namespace

// SQLite reports EIO while reading as corruption; one such read is checked again and the record is kept.
TEST_F(HostileRecord, OneFailedReadAtStartUpDoesNotSetAHealthyRecordAside) {
    storedRecord(4321);
    FaultyVfs& vfs = vfs_;
    vfs.failReadAt = 2 * 4096;  // page 3
    vfs.readFailures = 1;
    store()->createDB();
    EXPECT_EQ(vfs.readsFailed, 1);
    EXPECT_EQ(store()->state(), State::Saving);
    EXPECT_EQ(store()->getValueInt("gold"), 4321);
    EXPECT_EQ(log_.count("checking it again"), 1u);
    EXPECT_EQ(log_.count("is damaged"), 0u);
    store()->save("gold", 4000);
    store()->close();
    EXPECT_EQ(files(), std::vector<std::string>{"tessarindDb.db"});
    EXPECT_EQ(cli("select gold from roleTable"), "4000");
}

// Without shared memory the log cannot work: a new record and one a start elsewhere left in the log both
// play on the rollback journal with their values, and no keeper holds a snapshot that would stall writes.
TEST_F(HostileRecord, WithoutSharedMemoryTheRecordKeepsTheRollbackJournal) {
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "a record in the log's mode" : "a new record");
        if (stored) {
            storedRecord(4321);
            ASSERT_EQ(cli("pragma journal_mode"), "wal");
        }
        vfs_.noSharedMemory = true;
        store()->createDB();
        EXPECT_EQ(store()->state(), State::Saving);
        EXPECT_EQ(store()->journalMode(), "delete");
        EXPECT_FALSE(store()->keeperRunning());
        EXPECT_EQ(store()->getValueInt("gold"), stored ? 4321 : 5000);
        EXPECT_EQ(store()->getValueInt("titleLevel"), 1);
        store()->save("gold", 77);
        EXPECT_EQ(cli("select gold from roleTable"), "77");
        store()->close();
        vfs_.noSharedMemory = false;
        std::filesystem::remove(db());
    }
}

// A failed switch to the log leaves the rollback journal; the keeper is not started on it (its snapshot
// would make every write wait and fail).
TEST_F(HostileRecord, AnIOErrorWhileTheLogModeIsSwitchedStartsNoKeeper) {
    {
        vfs_.noSharedMemory = true;
        storedRecord(4321);  // left in the rollback journal's mode
        vfs_.noSharedMemory = false;
    }
    FaultyVfs& vfs = vfs_;
    vfs.logSwitchFailures = 1;
    store()->createDB();
    EXPECT_EQ(vfs.logSwitchFailures, 0);
    EXPECT_NE(store()->journalMode(), "wal");
    EXPECT_FALSE(store()->keeperRunning());
    EXPECT_EQ(store()->state(), State::Saving);
    EXPECT_EQ(store()->getValueInt("gold"), 4321);
    store()->save("gold", 9);
    EXPECT_EQ(cli("select gold from roleTable"), "9");
}

// A file that opens read-only (root's file in a player's folder): the stored record is shown, changes stay
// in memory, and the file is left exactly as it was.
TEST_F(HostileRecord, AFileThatCannotBeWrittenIsPlayedReadOnly) {
    storedRecord(4321);
    const std::string before = cli("select * from roleTable");
    FaultyVfs& vfs = vfs_;
    vfs.recordWrites = 0;
    vfs.readOnly = true;
    store()->createDB();
    EXPECT_EQ(store()->state(), State::ReadOnly);
    EXPECT_TRUE(store()->inMemory());
    EXPECT_EQ(store()->getValueInt("gold"), 4321);
    store()->save("gold", 5);
    EXPECT_EQ(store()->getValueInt("gold"), 5);
    store()->close();
    EXPECT_EQ(vfs.recordWrites, 0);
    EXPECT_EQ(cli("select * from roleTable"), before);
}

// A read-only filesystem, with the record as a clean exit leaves it and as a killed game leaves it (the last
// gold only in the log): the stored record is shown and nothing is made in the folder.
TEST_F(HostileRecord, AReadOnlyFilesystemShowsTheStoredRecord) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "clean exit");
        storedRecord(4321);
        if (killed) {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(db().c_str(), &raw), SQLITE_OK);
            sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_exec(raw, "PRAGMA wal_autocheckpoint=0; update roleTable set gold = 999", nullptr,
                         nullptr, nullptr);
            sqlite3_close(raw);
            ASSERT_TRUE(std::filesystem::exists(db() + "-wal"));
        }
        const std::vector<std::string> before = files();
        engine::ResetRegistry::resetAll();
        testsupport::useRoots(testsupport::fixtureRoot(), dir_.path());
        const int expected = killed ? 999 : 4321;
        const int rc = testsupport::runWithReadOnlyDir(dir_.path(), [&] {
            SQLManager* s = SQLManager::getInstance();
            if (s->state() != State::ReadOnly) return 1;
            if (s->getValueInt("gold") != expected) return 2;
            s->save("gold", 1);
            if (s->getValueInt("gold") != 1) return 3;
            s->close();
            return files() == before ? 0 : 4;
        });
        if (rc == testsupport::kNoMountNamespace) GTEST_SKIP() << "no mount namespace on this machine";
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(files(), before);
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
    }
}

// A folder path past SQLite's limit of about 512 bytes is reached through a descriptor of the folder.
TEST_F(HostileRecord, APathLongerThanSQLiteTakesWorks) {
    std::string deep = dir_.path();
    while (deep.size() < 700) deep += std::string(60, 'd') + "/";
    testsupport::useRoots(testsupport::fixtureRoot(), deep);
    store()->createDB();
    EXPECT_EQ(store()->state(), State::Saving);
    EXPECT_EQ(store()->journalMode(), "wal");
    EXPECT_TRUE(store()->keeperRunning());
    store()->save("gold", 321);
    store()->close();
    EXPECT_TRUE(std::filesystem::exists(deep + "tessarindDb.db"));
    EXPECT_FALSE(std::filesystem::exists(deep + "tessarindDb.db-wal"));  // folded back at close
    store()->createDB();
    EXPECT_EQ(store()->getValueInt("gold"), 321);
}

// A disk with room for a short log only: a write that finds it full starts the log over and succeeds; a disk
// with no room at all stops saving, keeps the values and writes them when there is room again.
TEST_F(HostileRecord, ANearlyFullDiskStartsTheLogOverAndAFullOneKeepsTheValuesUntilThereIsRoom) {
    FaultyVfs& vfs = vfs_;
    store()->createDB();
    vfs.logLimit = 64 * 1024;  // about 15 frames
    for (int gold = 1; gold <= 100; ++gold) store()->save("gold", gold);
    EXPECT_GT(vfs.fullWrites, 0);
    EXPECT_EQ(store()->state(), State::Saving);
    EXPECT_EQ(store()->savingResumed(), 0);
    EXPECT_EQ(cli("select gold from roleTable"), "100");

    vfs.logLimit = 0;
    store()->save("gold", 200);
    store()->save("integral", 300);
    EXPECT_EQ(store()->state(), State::NotSaving);
    EXPECT_EQ(cli("select gold, integral from roleTable"), "100|0");
    vfs.logLimit = -1;
    store()->save("anger", 5);
    EXPECT_EQ(store()->state(), State::Saving);
    EXPECT_EQ(store()->savingResumed(), 1);
    EXPECT_EQ(cli("select gold, integral, anger from roleTable"), "200|300|5");
}
