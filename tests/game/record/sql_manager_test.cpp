// The record store. The sqlite3 command-line client reads the file as a second, independent reader.
#include "game/record/sql_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sqlite3.h>

#include "engine/core/clock.h"
#include "tests/game/record/record_test_support.h"
#include "tests/wait_until.h"

using testsupport::LogCapture;
using testsupport::sqliteCli;
using testsupport::TempDir;

namespace {
const int64_t kStartMs = 1767225600123LL;  // 2026-01-01 00:00:00.123 UTC

class Record : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::sqliteCliAvailable())
            << "the sqlite3 client is needed (scripts/install-deps)";
        testsupport::useRoots(testsupport::fixtureRoot(), dir_.path());
        auto clock = std::make_shared<engine::ManualClock>();
        clock->setMilliseconds(kStartMs);
        engine::Clock::install(clock);
    }
    void TearDown() override { engine::Clock::install(nullptr); }
    std::string db() const { return dir_.file("tessarindDb.db"); }
    TempDir dir_;
};

const char* const kColumns =
    "ID|integer\ngold|int\nintegral|int\nkillBossNum|int\ntotleCost|int\ntotleGain|int\ntitleLevel|int\n"
    "upgradeIntegral|int\nlastReceiveLoginRewardTime|bigint\ncontinuousLoginDay|int\nskillNum|int\n"
    "roles|char(255)\nfinishChapterTimes|int\nchapterStatus|int\nwheelTimes|int\npotGold|int\n"
    "lastReceiveOnlineRewardTime|int\nreceiveOnlineRewardTimes|int\ntaskCount|int\nreceiveTaskTime|int\n"
    "anger|int\nloginCount|int\ngoldToStrikes|bigint\ngoldToBlows|bigint\ngoldToSpins|bigint\n"
    "goldFromFalls|bigint\ngoldFromBowl|bigint\ngoldFromLoginRewards|bigint\ngoldFromOnlineRewards|bigint\n"
    "goldFromTasks|bigint\ngoldFromTitles|bigint\ngoldFromHandouts|bigint\ngoldToWarriors|bigint";
// The gold account's eleven columns of a new record or one that predates them.
const char* const kEmptyGoldAccount = "|0|0|0|0|0|0|0|0|0|0|0";

// The declaration of a current record with one piece replaced (a mangled record), and row 1.
std::string mangledRecord(const std::string& from, const std::string& to) {
    std::string sql =
        "create table roleTable ( ID integer primary key autoincrement, gold int, integral int,"
        " killBossNum int, totleCost int, totleGain int, titleLevel int, upgradeIntegral int,"
        " lastReceiveLoginRewardTime bigint, continuousLoginDay int, skillNum int, roles char(255),"
        " finishChapterTimes int, chapterStatus int, wheelTimes int, potGold int,"
        " lastReceiveOnlineRewardTime int, receiveOnlineRewardTimes int, taskCount int, receiveTaskTime int,"
        " anger int, loginCount int);";
    size_t at = sql.find(from);
    if (at != std::string::npos) sql.replace(at, from.size(), to);
    return sql + " insert into roleTable (integral) values (350);";
}
}  // namespace

TEST_F(Record, FirstStartCreatesTheTableTheRowAndEveryColumnInOrder) {
    ASSERT_FALSE(std::filesystem::exists(db()));
    LogCapture quiet;
    SQLManager* s = SQLManager::getInstance();
    ASSERT_TRUE(s->isOpen());
    EXPECT_FALSE(s->inMemory());
    ASSERT_TRUE(std::filesystem::exists(db()));
    EXPECT_EQ(
        sqliteCli(db(), "select name || '|' || lower(type) from pragma_table_info('roleTable') order by cid"),
        kColumns);
    EXPECT_EQ(sqliteCli(db(), "select count(*) from roleTable"), "1");
    // gold = initGold, roles = the free warriors, the login time = the creation time, chapterStatus 0.
    EXPECT_EQ(sqliteCli(db(), "select * from roleTable"), "1|5000|0|0|0|0|1|0|" + std::to_string(kStartMs) +
                                                              "|0|0|20001_20003|1|0|0|0|0|0|0|0|0|0" +
                                                              kEmptyGoldAccount);
    EXPECT_EQ(
        sqliteCli(
            db(),
            "select typeof(roles), typeof(chapterStatus), typeof(lastReceiveLoginRewardTime) from roleTable"),
        "text|integer|integer");
    EXPECT_EQ(sqliteCli(db(), "pragma journal_mode"), "wal");
    EXPECT_FALSE(std::filesystem::exists(db() + ".check"));  // the links held during the check are gone
    EXPECT_EQ(s->getValueInt("titleLevel"), 1);
    EXPECT_EQ(s->getValueInt("finishChapterTimes"), 1);
    EXPECT_EQ(s->getValue("chapterStatus"), "0");
    EXPECT_EQ(s->getValue("roles"), "20001_20003");
    EXPECT_EQ(s->getValue("lastReceiveLoginRewardTime"), std::to_string(kStartMs));
}

TEST_F(Record, StartingTwiceCreatesNoSecondTableOrRow) {
    LogCapture quiet;
    SQLManager* s = SQLManager::getInstance();
    s->save("gold", 1234);
    s->close();
    s->createDB();
    s->close();
    s->createDB();
    EXPECT_EQ(sqliteCli(db(), "select count(*) from sqlite_master where type='table' and name='roleTable'"),
              "1");
    EXPECT_EQ(sqliteCli(db(), "select count(*) from roleTable"), "1");
    EXPECT_EQ(s->getValueInt("gold"), 1234);
}

TEST_F(Record, AnOlderTableGainsTheColumnsItLacksAndKeepsItsValues) {
    // A record written before "anger" and "loginCount" existed.
    std::string old =
        "create table roleTable ( ID integer primary key autoincrement, gold int, integral int,"
        " killBossNum int, totleCost int, totleGain int, titleLevel int, upgradeIntegral int,"
        " lastReceiveLoginRewardTime bigint, continuousLoginDay int, skillNum int, roles char(255), "
        "finishChapterTimes int, chapterStatus int,"
        " wheelTimes int, potGold int, lastReceiveOnlineRewardTime int, receiveOnlineRewardTimes int,"
        " taskCount int, receiveTaskTime int);"
        " insert into roleTable values (1, 777, 350, 2, 900, 800, 3, 50, 1700000000000, 4, 9, '20001_20002', "
        "5,"
        " '40001_3|40002_1', 6, 120, 1700000001000, 2, 1, 1700000002000);";
    ASSERT_EQ(sqliteCli(db(), old), "");
    LogCapture log;
    SQLManager* s = SQLManager::getInstance();
    EXPECT_EQ(
        sqliteCli(db(), "select name || '|' || lower(type) from pragma_table_info('roleTable') order by cid"),
        kColumns);
    EXPECT_EQ(sqliteCli(db(), "select * from roleTable"),
              std::string("1|777|350|2|900|800|3|50|1700000000000|4|9|20001_20002|5|40001_3|40002_1|6|120|"
                          "1700000001000|2|1|1700000002000|0|0") +
                  kEmptyGoldAccount);
    EXPECT_EQ(log.count("added column"), 13u);
    EXPECT_EQ(s->getValue("chapterStatus"), "40001_3|40002_1");
}

TEST_F(Record, AMissingColumnInTheMiddleIsAddedWithItsInitialValue) {
    ASSERT_EQ(sqliteCli(db(),
                        "create table roleTable (ID integer primary key autoincrement, gold int);"
                        " insert into roleTable values (1, 42);"),
              "");
    LogCapture quiet;
    SQLManager* s = SQLManager::getInstance();
    EXPECT_EQ(s->getValueInt("gold"), 42);
    EXPECT_EQ(s->getValueInt("titleLevel"), 1);
    EXPECT_EQ(s->getValue("roles"), "20001_20003");
    EXPECT_EQ(s->getValue("lastReceiveLoginRewardTime"), std::to_string(kStartMs));
}

TEST_F(Record, FieldExistedAsksTheSchemaEvenWhileTheTableIsEmpty) {
    LogCapture quiet;
    SQLManager* s = SQLManager::getInstance();
    ASSERT_EQ(sqliteCli(db(), "delete from roleTable"), "");
    EXPECT_EQ(sqliteCli(db(), "select count(*) from roleTable"), "0");
    EXPECT_TRUE(s->fieldExisted("gold"));
    EXPECT_TRUE(s->fieldExisted("loginCount"));
    EXPECT_TRUE(s->fieldExisted("ID"));
    EXPECT_FALSE(s->fieldExisted("nothing"));
    EXPECT_EQ(s->getValue("gold"), "");  // no row: the empty text
    EXPECT_EQ(s->getValueInt("gold"), 0);
}

TEST_F(Record, WritesReadBack) {
    LogCapture quiet;
    SQLManager* s = SQLManager::getInstance();
    struct Case {
        const char* column;
        std::function<void()> write;
        std::string text;
    };
    const std::string longText(100000, '7');
    const Case cases[] = {
        {"titleLevel", [s] { s->save("titleLevel", 7); }, "7"},
        {"gold", [s] { s->save("gold", -2147483647 - 1); }, "-2147483648"},
        {"receiveTaskTime", [s] { s->save("receiveTaskTime", int64_t{1767225600123}); }, "1767225600123"},
        {"lastReceiveLoginRewardTime",
         [s] { s->save("lastReceiveLoginRewardTime", int64_t{9007199254740993}); }, "9007199254740993"},
        {"chapterStatus", [s] { s->save("chapterStatus", std::string("1_1005|3_2001")); }, "1_1005|3_2001"},
        {"roles", [s] { s->save("roles", std::string("it's a '; drop table roleTable; --")); },
         "it's a '; drop table roleTable; --"},
        {"roles", [s, longText] { s->save("roles", longText); }, longText},  // no length limit
    };
    for (const auto& c : cases) {
        c.write();
        EXPECT_EQ(s->getValue(c.column), c.text) << c.column;
    }
    EXPECT_EQ(s->getValueInt("titleLevel"), 7);
    EXPECT_EQ(sqliteCli(db(), "select receiveTaskTime, length(roles) from roleTable"),
              "1767225600123|100000");
}

TEST_F(Record, UnknownColumnNamesAreRefused) {
    LogCapture log;
    SQLManager* s = SQLManager::getInstance();
    s->save("gold=0; drop table roleTable; --", 1);
    s->save("nothing", int64_t{1});
    s->save("ID", std::string("2"));
    EXPECT_EQ(s->getValue("gold from roleTable; --"), "");
    EXPECT_EQ(log.count("refused"), 4u);
    EXPECT_EQ(sqliteCli(db(), "select ID, gold from roleTable"), "1|5000");
}

TEST_F(Record, GetValueLogsEachRow) {
    LogCapture log;
    SQLManager* s = SQLManager::getInstance();
    log.clear();
    s->getValue("titleLevel");
    EXPECT_EQ(log.count("name = titleLevel,value = 1"), 1u);
}

TEST_F(Record, ACorruptFileIsSetAsideAndReplaced) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"a text file",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << "this is not a database\n"; }},
        {"a page of the table overwritten",
         [](const std::string& p) {
             // A valid file whose table page (page 2) is garbage.
             testsupport::sqliteCli(p,
                                    "create table roleTable (ID integer primary key, gold int);"
                                    " insert into roleTable values (1, 99);");
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096);
             std::string junk(4096, '\xA5');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
        // Files that pass quick_check but would drop every write (found by fuzzing).
        {"the row key renamed",
         [](const std::string& p) {
             testsupport::sqliteCli(p, mangledRecord("( ID integer", "( IE integer"));
         }},
        {"gold declared as a computed column",
         [](const std::string& p) {
             testsupport::sqliteCli(p, mangledRecord(" gold int,", " gold int as (5),"));
         }},
        {"the file format marked read-only",
         [](const std::string& p) {
             testsupport::sqliteCli(p, mangledRecord("", ""));
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(18);  // the write version: above 2, SQLite opens the file read-only
             f.put('\x2d');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        testsupport::useRoots(testsupport::fixtureRoot(), dir.path());
        std::string path = dir.file("tessarindDb.db");
        c.damage(path);
        std::ofstream(path + "-wal", std::ios::binary) << "stale log";
        std::string before;
        {
            std::ifstream in(path, std::ios::binary);
            before.assign(std::istreambuf_iterator<char>(in), {});
        }
        LogCapture log;
        SQLManager* s = SQLManager::getInstance();
        s->createDB();
        std::string aside = path + ".corrupt-" + std::to_string(kStartMs);
        ASSERT_TRUE(std::filesystem::exists(aside)) << "no " << aside;
        EXPECT_TRUE(std::filesystem::exists(aside + "-wal"));
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
        EXPECT_EQ(log.count("is damaged; moved to"), 1u);
        EXPECT_FALSE(s->inMemory());
        EXPECT_EQ(s->getValueInt("gold"), 5000);  // a fresh record
        s->save("gold", 1234);
        EXPECT_EQ(sqliteCli(path, "select gold from roleTable where ID = 1"), "1234");
        EXPECT_EQ(sqliteCli(path, "pragma integrity_check"), "ok");
        EXPECT_FALSE(std::filesystem::exists(path + ".check"));
        s->close();
    }
}

TEST_F(Record, AMangledDeclarationWhoseColumnsAllKeepTheirValuesIsKept) {
    // "killBossNum" gets the type "it" and "totleCost" runs into a column "n": the file stays, the values
    // stay, and the lost column comes back with its initial value.
    ASSERT_EQ(
        sqliteCli(db(), mangledRecord("killBossNum int, totleCost int", "killBossNum it,n totleCost int") +
                            " update roleTable set gold = 777;"),
        "");
    LogCapture log;
    SQLManager* s = SQLManager::getInstance();
    EXPECT_EQ(log.count("damaged"), 0u);
    EXPECT_EQ(log.count("added column totleCost"), 1u);
    EXPECT_EQ(s->getValueInt("gold"), 777);
    EXPECT_EQ(s->getValueInt("integral"), 350);
    s->save("gold", 1234);
    s->save("totleCost", 5);
    EXPECT_EQ(sqliteCli(db(), "select gold, totleCost from roleTable where ID = 1"), "1234|5");
    // The check's probe values were undone.
    EXPECT_EQ(sqliteCli(db(), "select count(*) from roleTable where roles like 'probe%' or skillNum > 1000"),
              "0");
}

TEST_F(Record, AnEmptyFileIsAFreshDatabaseNotACorruptOne) {
    std::ofstream(db(), std::ios::binary).close();
    LogCapture log;
    SQLManager* s = SQLManager::getInstance();
    EXPECT_EQ(log.count("damaged"), 0u);
    EXPECT_EQ(s->getValueInt("gold"), 5000);
}

TEST_F(Record, AFileThatCannotBeOpenedLeavesAnInMemoryRecordWithTheDefaults) {
    std::filesystem::create_directories(db());  // a directory where the file should be
    LogCapture log;
    SQLManager* s = SQLManager::getInstance();
    EXPECT_TRUE(s->inMemory());
    EXPECT_EQ(log.count("打开数据库失败"), 1u);
    EXPECT_EQ(s->getValueInt("gold"), 5000);
    EXPECT_EQ(s->getValueInt("titleLevel"), 1);
    s->save("gold", 17);
    EXPECT_EQ(s->getValueInt("gold"), 17);  // the session still keeps its changes
    EXPECT_TRUE(std::filesystem::is_directory(db()));
}

TEST_F(Record, TheBackgroundThreadCheckpointsAndStartsTheLogOver) {
    LogCapture quiet;
    SQLManager* s = SQLManager::getInstance();
    // Bursts of 1,000 one-page commits, each followed by a pause (over 2 s) in which the background thread
    // checkpoints and starts the log over: the log never holds much more than one burst.
    for (int round = 1; round <= 2; ++round) {
        for (int i = 0; i < 1000; ++i) s->save("gold", round * 10000 + i);
        EXPECT_TRUE(testsupport::waitUntil([s, round] { return s->logRestarts() >= round; }))
            << "round " << round;
    }
    EXPECT_GE(s->backgroundCheckpoints(), 2);
    auto walBytes = std::filesystem::file_size(db() + "-wal");
    EXPECT_LT(walBytes, 1300u * 4120u) << walBytes;
    EXPECT_EQ(sqliteCli(db(), "select gold from roleTable"), "20999");
    EXPECT_EQ(sqliteCli(db(), "pragma integrity_check"), "ok");
}

// A scene change (checkpointNow) leaves the whole record in the file alone, and the log short.
TEST_F(Record, CheckpointNowLeavesTheFileAloneCurrent) {
    LogCapture quiet;
    SQLManager* s = SQLManager::getInstance();
    for (int i = 0; i <= 300; ++i) s->save("gold", i);
    int before = s->logRestarts();
    s->checkpointNow();
    EXPECT_GT(s->logRestarts(), before);
    EXPECT_LE(std::filesystem::file_size(db() + "-wal"), 2u * 4120u + 32u);
    const std::string alone = dir_.file("alone.db");
    std::filesystem::copy_file(db(), alone);
    EXPECT_EQ(sqliteCli(alone, "select gold from roleTable"), "300");
    EXPECT_EQ(s->getValueInt("gold"), 300);
}

// Writes that never pause still have the log started over: it stays far below 4 MiB.
TEST_F(Record, TheLogStaysShortUnderWritesWithoutAPause) {
    LogCapture quiet;
    SQLManager* s = SQLManager::getInstance();
    uintmax_t longest = 0;
    for (int i = 0; i < 20000; ++i) {
        s->save("gold", i);
        if (i % 50 == 0) longest = std::max(longest, std::filesystem::file_size(db() + "-wal"));
    }
    EXPECT_LT(longest, 4u << 20);
    EXPECT_GT(s->logRestarts(), 0);
    EXPECT_EQ(sqliteCli(db(), "select gold from roleTable"), "19999");
}

// A write that meets another connection's write lock (as it may meet the keeper's during a log restart)
// waits for it and is committed before it returns.
TEST_F(Record, AWriteWaitsForAnotherWriteLockAndIsCommittedBeforeItReturns) {
    LogCapture quiet;
    SQLManager* s = SQLManager::getInstance();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is let go a moment after the write has started (or, on a slow machine, before: the write then
    // waits for nothing, and what it must do holds all the same).
    std::atomic<bool> released{false};
    std::thread release([other, &released] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        released = true;
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    s->save("gold", 77);
    const bool returnedAfterTheRelease = released;
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(returnedAfterTheRelease) << "the write returned while the lock was held";
    EXPECT_EQ(s->state(), SQLManager::State::Saving);
    EXPECT_EQ(sqliteCli(db(), "select gold from roleTable"), "77");
}
