// --stats prints the player's lifetime figures from a record written here with known values, read-only: the
// gold account's return counts everything play took (strikes, blows, spins) against what it paid and names
// the gifts apart, a record from before the account reads as an empty account, a game holding the record
// open in the middle of a write does not stop the read, and a missing or foreign file is refused with a
// reason and left as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/hosts/desktop/program_test_support.h"

namespace {
namespace fs = std::filesystem;

class StatsCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() /
              ("tessarind-stats-cli-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (db) sqlite3_close(db);
        fs::remove_all(dir);
    }

    testsupport::Result stats(const std::string& args) {
        return testsupport::runCommand(std::string(TESSARIND_BINARY_DIR) + "/tessarind --stats --data-dir '" +
                                       dir.string() + "' " + args + " 2>'" + (dir / "stderr.txt").string() +
                                       "'");
    }
    std::string errors() const {
        std::ifstream in(dir / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // A record in the game's layout, in write-ahead mode as the game keeps it, left open on db.
    void writeRecord() {
        ASSERT_EQ(sqlite3_open((dir / "tessarindDb.db").c_str(), &db), SQLITE_OK);
        exec("PRAGMA journal_mode=WAL");
        exec(
            "CREATE TABLE roleTable (ID integer primary key, gold int, integral int, killBossNum int, "
            "totleCost int, totleGain int, titleLevel int, upgradeIntegral int, lastReceiveLoginRewardTime "
            "bigint, continuousLoginDay int, skillNum int, roles char(255), finishChapterTimes int, "
            "chapterStatus int, wheelTimes int, potGold int, lastReceiveOnlineRewardTime int, "
            "receiveOnlineRewardTimes int, taskCount int, receiveTaskTime int, anger int, loginCount int)");
        exec(
            "INSERT INTO roleTable VALUES (1, 4321, 9000, 0, 3000000000, 2790000000, 7, 0, 0, 3, 1, "
            "'20001', 5, '40001_40002', 12, 777, 0, 0, 0, 0, 40, 9)");
    }
    // The gold account's columns, as the game adds them, with known sums.
    void addGoldAccount() {
        exec(
            "ALTER TABLE roleTable ADD goldToStrikes bigint; ALTER TABLE roleTable ADD goldToBlows bigint; "
            "ALTER TABLE roleTable ADD goldToSpins bigint; ALTER TABLE roleTable ADD goldFromFalls bigint; "
            "ALTER TABLE roleTable ADD goldFromBowl bigint; ALTER TABLE roleTable ADD goldFromLoginRewards "
            "bigint; ALTER TABLE roleTable ADD goldFromOnlineRewards bigint; ALTER TABLE roleTable ADD "
            "goldFromTasks bigint; ALTER TABLE roleTable ADD goldFromTitles bigint; ALTER TABLE roleTable "
            "ADD "
            "goldFromHandouts bigint; ALTER TABLE roleTable ADD goldToWarriors bigint");
        exec(
            "UPDATE roleTable SET goldToStrikes = 9000, goldToBlows = 600, goldToSpins = 400, goldFromFalls "
            "= "
            "8800, goldFromBowl = 500, goldFromLoginRewards = 250, goldFromOnlineRewards = 500, "
            "goldFromTasks "
            "= 350, goldFromTitles = 1100, goldFromHandouts = 5, goldToWarriors = 6000 WHERE ID = 1");
    }

    fs::path dir;
    sqlite3* db = nullptr;
};
}  // namespace

TEST_F(StatsCliTest, PrintsTheRecordsLifetimeFiguresAsTextAndJson) {
    writeRecord();
    addGoldAccount();
    const auto text = stats("");
    ASSERT_EQ(text.code, 0) << errors();
    for (const char* line :
         {"gold taken by play: 10000 (strikes 9000, soldiers' blows 600, lottery spins 400)\n",
          "gold paid by play: 9300 (fallen soldiers 8800, treasure bowl 500)\n", "return: 0.9300\n",
          "gifts: 2205 (login rewards 250, online rewards 500, daily tasks 350, title rewards 1100, "
          "hand-outs "
          "5)\n",
          "warriors bought: 6000\n", "strike stakes at chain place 1 (lifetime): 3000000000\n",
          "gold won by fallen soldiers (lifetime): 2790000000\n", "gold: 4321\n", "title: 7\n",
          "integral: 9000\n", "lottery spins: 12\n", "battlefields completed: 4\n", "treasure bowl: 777\n",
          "login streak (days): 3\n"}) {
        EXPECT_NE(text.out.find(line), std::string::npos) << line << " in\n" << text.out;
    }
    const auto json = stats("--json");
    ASSERT_EQ(json.code, 0) << errors();
    const auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["totleCost"], 3000000000LL);
    EXPECT_EQ(j["totleGain"], 2790000000LL);
    EXPECT_DOUBLE_EQ(j["return"].get<double>(), 0.93);
    EXPECT_EQ(j["takenByPlay"], 10000);
    EXPECT_EQ(j["paidByPlay"], 9300);
    EXPECT_EQ(j["gifts"], 2205);
    EXPECT_EQ(j["goldAccount"]["goldToBlows"], 600);
    EXPECT_EQ(j["goldAccount"]["goldToWarriors"], 6000);
    EXPECT_EQ(j["completions"], 4);
    EXPECT_EQ(j["wheelTimes"], 12);
}

// A record the game has not opened since the account came has none of its columns: an empty account.
TEST_F(StatsCliTest, ARecordFromBeforeTheGoldAccountReadsAsAnEmptyAccount) {
    writeRecord();
    const auto r = stats("--json");
    ASSERT_EQ(r.code, 0) << errors();
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["takenByPlay"], 0);
    EXPECT_EQ(j["return"], 0.0);
    EXPECT_EQ(j["totleCost"], 3000000000LL);
    EXPECT_NE(stats("").out.find("return: 0.0000\n"), std::string::npos);
}

// A running game keeps its record open in the middle of a write; the statistics read what it last committed.
TEST_F(StatsCliTest, ReadsWhatARunningGameLastCommitted) {
    writeRecord();
    exec("BEGIN IMMEDIATE");
    exec("UPDATE roleTable SET gold = 1 WHERE ID = 1");
    const auto r = stats("--json");
    ASSERT_EQ(r.code, 0) << errors();
    EXPECT_EQ(nlohmann::json::parse(r.out)["gold"], 4321);
    exec("COMMIT");
    EXPECT_EQ(nlohmann::json::parse(stats("--json").out)["gold"], 1);
}

TEST_F(StatsCliTest, RefusesAMissingOrForeignRecord) {
    const auto missing = stats("");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(errors().find("no record at"), std::string::npos) << errors();
    EXPECT_FALSE(fs::exists(dir / "tessarindDb.db")) << "reading must not create a record";

    std::ofstream(dir / "tessarindDb.db") << "not a database, just text\n";
    const auto foreign = stats("");
    EXPECT_EQ(foreign.code, 1);
    EXPECT_NE(errors().find("record"), std::string::npos) << errors();
    std::ifstream in(dir / "tessarindDb.db");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database, just text\n");
}
