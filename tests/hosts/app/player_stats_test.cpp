// Reading the statistics from records the game did not just write: an older record without the newest
// columns, and a read-only folder holding a record as a clean exit leaves it and as a killed game leaves it
// (the last figures only in the log). Nothing is ever made beside the record.
#include "hosts/app/player_stats.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "tests/game/data/data_test_support.h"
#include "tests/read_only_dir.h"

namespace {
std::vector<std::string> files(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void run(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}
}  // namespace

TEST(PlayerStats, AnOlderRecordReadsItsMissingColumnsAsTheirInitialValues) {
    testsupport::TempDir dir;
    const std::string path = dir.file("tessarindDb.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    run(db,
        "create table roleTable (ID integer primary key, gold int, integral int, totleCost int, totleGain "
        "int)");
    run(db, "insert into roleTable values (1, 4321, 90, 300, 150)");
    sqlite3_close(db);
    std::string error;
    const auto stats = readPlayerStats(path, error);
    ASSERT_TRUE(stats) << error;
    EXPECT_EQ(stats->gold, 4321);
    EXPECT_EQ(stats->totleCost, 300);
    // A record from before the gold account has no flows to make a return of.
    EXPECT_DOUBLE_EQ(stats->returnOfPlay(), 0);
    EXPECT_EQ(stats->titleLevel, 1);
    EXPECT_EQ(stats->completions, 0);
    EXPECT_EQ(stats->visits, 0);
    EXPECT_EQ(files(dir.path()), std::vector<std::string>{"tessarindDb.db"});
}

TEST(PlayerStats, AReadOnlyFolderIsReadAsItStands) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "a killed game's log" : "a clean exit");
        testsupport::TempDir dir;
        const std::string path = dir.file("tessarindDb.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        run(db, "PRAGMA journal_mode=WAL");
        run(db,
            "create table roleTable (ID integer primary key, gold int, integral int, totleCost int, "
            "totleGain int,"
            " titleLevel int, wheelTimes int, finishChapterTimes int, potGold int, continuousLoginDay int,"
            " loginCount int)");
        run(db, "insert into roleTable values (1, 4321, 90, 300, 150, 3, 2, 1, 0, 0, 4)");
        if (killed) {
            // The log keeps the last write, as a killed game leaves it.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            run(db, "PRAGMA wal_autocheckpoint=0");
            run(db, "PRAGMA wal_checkpoint");
            run(db, "update roleTable set gold = 999");
        }
        sqlite3_close(db);
        const std::vector<std::string> before = files(dir.path());
        const int expected = killed ? 999 : 4321;
        const int rc = testsupport::runWithReadOnlyDir(dir.path(), [&] {
            std::string error;
            const auto stats = readPlayerStats(path, error);
            if (!stats) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            return stats->gold == expected && stats->titleLevel == 3 ? 0 : 2;
        });
        if (rc == testsupport::kNoMountNamespace) GTEST_SKIP() << "no mount namespace on this machine";
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(files(dir.path()), before);
        // In a folder that can be written the reading makes no index beside the record either.
        std::string error;
        ASSERT_TRUE(readPlayerStats(path, error)) << error;
        EXPECT_EQ(files(dir.path()), before);
    }
}
