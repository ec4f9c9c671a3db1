// Reading the player's lifetime statistics from the record, read-only.
#include "player_stats.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/record/record_file.h"

namespace {
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// The figures' columns, each with what a record made before the column existed stands for.
const std::pair<const char*, const char*> kColumns[] = {
    {"totleCost", "0"},          {"totleGain", "0"}, {"gold", "0"},
    {"titleLevel", "1"},         {"integral", "0"},  {"wheelTimes", "0"},
    {"finishChapterTimes", "1"}, {"potGold", "0"},   {"continuousLoginDay", "0"},
    {"loginCount", "0"},
};

// The select list of kColumns over the columns the record has: a missing one reads as its default. The names
// come from the fixed list above, never from the file.
std::string selectList(sqlite3* db) {
    std::vector<std::string> present;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(roleTable)", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(st, 1);
            if (name) present.emplace_back(reinterpret_cast<const char*>(name));
        }
    }
    sqlite3_finalize(st);
    std::string list;
    for (const auto& column : kColumns) {
        const char* name = column.first;
        const bool has = std::any_of(present.begin(), present.end(), [name](const std::string& c) {
            return sqlite3_stricmp(c.c_str(), name) == 0;
        });
        list += (list.empty() ? "" : ", ") + std::string(has ? name : column.second);
    }
    return list;
}

// Closes the folder's descriptor a long path was reached through.
struct FolderCloser {
    int fd;
    ~FolderCloser() {
        if (fd >= 0) ::close(fd);
    }
};
// The gold account's columns the record holds; a record from before the account lacks them until the game
// next opens it, and reads as all 0.
bool readGoldLedger(sqlite3* db, GoldLedger& ledger, std::string& error) {
    for (GoldFlow flow : kGoldFlows) {
        sqlite3_stmt* raw = nullptr;
        // Column names come from the fixed list of flows, never from outside.
        const std::string sql =
            std::string("SELECT ") + goldFlowColumn(flow) + " FROM roleTable WHERE ID = 1";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
            if (std::string(sqlite3_errmsg(db)).find("no such column") != std::string::npos) continue;
            error = std::string("not a readable record: ") + sqlite3_errmsg(db);
            return false;
        }
        std::unique_ptr<sqlite3_stmt, StatementFinalizer> stmt(raw);
        if (sqlite3_step(stmt.get()) == SQLITE_ROW) ledger[flow] = sqlite3_column_int64(stmt.get(), 0);
    }
    return true;
}
}  // namespace

std::string PlayerStats::text() const {
    const GoldLedger& l = ledger;
    const auto n = [&l](GoldFlow flow) { return static_cast<long long>(l[flow]); };
    char account[768];
    std::snprintf(
        account, sizeof account,
        "gold taken by play: %lld (strikes %lld, soldiers' blows %lld, lottery spins %lld)\n"
        "gold paid by play: %lld (fallen soldiers %lld, treasure bowl %lld)\n"
        "return: %.4f\n"
        "gifts: %lld (login rewards %lld, online rewards %lld, daily tasks %lld, title rewards %lld, "
        "hand-outs %lld)\n"
        "warriors bought: %lld\n",
        static_cast<long long>(l.takenByPlay()), n(GoldFlow::strikes), n(GoldFlow::blows), n(GoldFlow::spins),
        static_cast<long long>(l.paidByPlay()), n(GoldFlow::falls), n(GoldFlow::bowl), returnOfPlay(),
        static_cast<long long>(l.gifts()), n(GoldFlow::loginReward), n(GoldFlow::onlineReward),
        n(GoldFlow::taskReward), n(GoldFlow::titleReward), n(GoldFlow::handout), n(GoldFlow::purchases));
    char out[640];
    std::snprintf(out, sizeof out,
                  "strike stakes at chain place 1 (lifetime): %lld\n"
                  "gold won by fallen soldiers (lifetime): %lld\n"
                  "gold: %lld\n"
                  "title: %d\n"
                  "integral: %lld\n"
                  "lottery spins: %d\n"
                  "battlefields completed: %d\n"
                  "treasure bowl: %lld\n"
                  "login streak (days): %d\n"
                  "battlefield selection visits: %d\n",
                  static_cast<long long>(totleCost), static_cast<long long>(totleGain),
                  static_cast<long long>(gold), titleLevel, static_cast<long long>(integral), wheelTimes,
                  completions, static_cast<long long>(potGold), loginStreak, visits);
    return std::string(account) + out;
}

std::string PlayerStats::json() const {
    nlohmann::ordered_json j = {
        {"totleCost", totleCost},   {"totleGain", totleGain},
        {"return", returnOfPlay()}, {"gold", gold},
        {"titleLevel", titleLevel}, {"integral", integral},
        {"wheelTimes", wheelTimes}, {"completions", completions},
        {"potGold", potGold},       {"loginStreak", loginStreak},
        {"visits", visits},
    };
    j["takenByPlay"] = ledger.takenByPlay();
    j["paidByPlay"] = ledger.paidByPlay();
    j["gifts"] = ledger.gifts();
    for (GoldFlow flow : kGoldFlows) j["goldAccount"][goldFlowColumn(flow)] = ledger[flow];
    return j.dump(2) + "\n";
}

std::optional<PlayerStats> readPlayerStats(const std::string& path, std::string& error) {
    // SQLite would report a missing file only on the first query; say it plainly.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "no record at " + path;
        return std::nullopt;
    }
    // Read-only and without creating anything, not even the log's index: a running game keeps its own files,
    // the folder may be read-only or another user's, and the statistics never change a record.
    const record_file::SqlitePath file = record_file::sqlitePathFor(path);
    const FolderCloser folder{file.dirFd};
    sqlite3* raw = nullptr;
    const int rc = record_file::openForReading(file.name, file.vfs, &raw);
    std::unique_ptr<sqlite3, DbCloser> db(raw);
    if (rc != SQLITE_OK) {
        error = std::string("cannot open the record: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return std::nullopt;
    }
    sqlite3_busy_timeout(db.get(), 2000);
    sqlite3_stmt* rawStmt = nullptr;
    const std::string sql = "SELECT " + selectList(db.get()) + " FROM roleTable WHERE ID = 1";
    if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &rawStmt, nullptr) != SQLITE_OK) {
        error = std::string("not a readable record: ") + sqlite3_errmsg(db.get());
        return std::nullopt;
    }
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> stmt(rawStmt);
    const int step = sqlite3_step(stmt.get());
    if (step != SQLITE_ROW) {
        error = step == SQLITE_DONE ? "the record holds no player"
                                    : std::string("cannot read the record: ") + sqlite3_errmsg(db.get());
        return std::nullopt;
    }
    PlayerStats s;
    s.totleCost = sqlite3_column_int64(stmt.get(), 0);
    s.totleGain = sqlite3_column_int64(stmt.get(), 1);
    s.gold = sqlite3_column_int64(stmt.get(), 2);
    s.titleLevel = sqlite3_column_int(stmt.get(), 3);
    s.integral = sqlite3_column_int64(stmt.get(), 4);
    s.wheelTimes = sqlite3_column_int(stmt.get(), 5);
    // The count starts at 1 on a new record and grows with each completion.
    s.completions = std::max(0, sqlite3_column_int(stmt.get(), 6) - 1);
    s.potGold = sqlite3_column_int64(stmt.get(), 7);
    s.loginStreak = sqlite3_column_int(stmt.get(), 8);
    s.visits = sqlite3_column_int(stmt.get(), 9);
    if (!readGoldLedger(db.get(), s.ledger, error)) return std::nullopt;
    return s;
}
