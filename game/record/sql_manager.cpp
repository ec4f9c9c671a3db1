// The SQLite record store, with prepared statements, WAL and a background checkpoint.
#include "game/record/sql_manager.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/core/log.h"
#include "engine/resources/file_system.h"
#include "game/data/role_rule.h"
#include "game/data/string_utils.h"
#include "game/data/system_config_rule.h"
#include "game/record/gold_ledger.h"
#include "game/record/record_set_aside.h"
#include "game/record/time_manager.h"

bool SQLManager::init() {
    initFieldInfo();
    createDB();
    return true;
}

void SQLManager::initFieldInfo() {
    int64_t now = TimeManager::getInstance()->getSystemTimeM();
    columns_ = {
        {"gold", "int", StringUtils::intToString(SystemConfigRule::getInstance()->getInitGold())},
        {"integral", "int", "0"},
        {"killBossNum", "int", "0"},
        {"totleCost", "int", "0"},
        {"totleGain", "int", "0"},
        {"titleLevel", "int", "1"},
        {"upgradeIntegral", "int", "0"},
        {"lastReceiveLoginRewardTime", "bigint", StringUtils::int64ToString(now)},
        {"continuousLoginDay", "int", "0"},
        {"skillNum", "int", "0"},
        {"roles", "char(255)", RoleRule::getInstance()->getFreeRoles()},
        {"finishChapterTimes", "int", "1"},
        {"chapterStatus", "int", ""},
        {"wheelTimes", "int", "0"},
        {"potGold", "int", "0"},
        {"lastReceiveOnlineRewardTime", "int", "0"},
        {"receiveOnlineRewardTimes", "int", "0"},
        {"taskCount", "int", "0"},
        {"receiveTaskTime", "int", "0"},
        {"anger", "int", "0"},
        {"loginCount", "int", "0"},
    };
    // The gold account, one sum a flow, started at 0 on records that predate it.
    for (GoldFlow flow : kGoldFlows) columns_.push_back({goldFlowColumn(flow), "bigint", "0"});
    index_.clear();
    for (size_t i = 0; i < columns_.size(); ++i) index_[columns_[i].name] = static_cast<int>(i);
}

std::string SQLManager::databasePath() const {
    return engine::FileSystem::getInstance()->getWritablePath() + kFileName;
}

int SQLManager::columnIndex(const std::string& name, const char* what) const {
    auto it = index_.find(name);
    if (it == index_.end()) {
        ENGINE_LOG("SQLManager: %s of unknown column \"%s\" refused", what, name.c_str());
        return -1;
    }
    return it->second;
}

int SQLManager::exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        ENGINE_LOG("SQLManager: \"%s\" failed, code %d: %s", sql, rc, err ? err : sqlite3_errstr(rc));
    }
    sqlite3_free(err);
    return rc;
}

int SQLManager::openAndCheck(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, file_.vfs);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, 2000);
    // Until the file has passed its check, closing must not fold the log into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
            rc = verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
            if (rc != SQLITE_OK)
                ENGINE_LOG("SQLManager: quick_check of %s: %s", path.c_str(), verdict.c_str());
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

void SQLManager::setSetAsideStepHook(std::function<void()> hook) {
    record_set_aside::setStepHook(std::move(hook));
}

void SQLManager::openInMemory() {
    dropConnection();
    pending_.clear();
    inMemory_ = true;
    state_ = State::InMemory;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
        ENGINE_LOG("SQLManager: cannot open even an in-memory record");
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SQLManager::openReadOnlyCopy(const std::string& path) {
    sqlite3* file = nullptr;
    int rc = record_file::openForReading(path, file_.vfs, &file);
    sqlite3_stmt* st = nullptr;
    // Only a sound record is worth showing.
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(file, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const bool sound = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) &&
                           std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        rc = sound ? SQLITE_OK : SQLITE_CORRUPT;
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_OK) {
        openInMemory();
        sqlite3_backup* copy = db_ ? sqlite3_backup_init(db_, "main", file, "main") : nullptr;
        rc = copy ? sqlite3_backup_step(copy, -1) : SQLITE_NOMEM;
        if (sqlite3_backup_finish(copy) != SQLITE_OK && rc == SQLITE_DONE) rc = SQLITE_ERROR;
        // The copy gains in memory the columns the file lacks.
        rc = rc == SQLITE_DONE ? createRoleTable() : rc;
    }
    sqlite3_close_v2(file);
    if (rc != SQLITE_OK) {
        ENGINE_LOG("SQLManager: cannot read the record %s either, code %d", path.c_str(), rc);
        dropConnection();
        return false;
    }
    state_ = State::ReadOnly;
    return true;
}

void SQLManager::dropConnection() {
    finalizeStatements();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SQLManager::openRecord(const std::string& path) {
    int rc = openAndCheck(path);
    return rc == SQLITE_OK ? createRoleTable() : rc;
}

namespace {
// The failures that come from the log's shared-memory index, not from the record.
bool isSharedMemoryError(int extended) {
    return extended == SQLITE_IOERR_SHMOPEN || extended == SQLITE_IOERR_SHMSIZE ||
           extended == SQLITE_IOERR_SHMMAP || extended == SQLITE_IOERR_SHMLOCK;
}
}  // namespace

bool SQLManager::leaveLog(const std::string& path) {
    sqlite3* db = nullptr;
    std::string mode;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, file_.vfs) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) {
            mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    ENGINE_LOG("SQLManager: no shared memory for the log of %s; %s", path.c_str(),
               mode == "delete" ? "the record keeps the rollback journal" : "the log cannot be folded back");
    return mode == "delete";
}

int SQLManager::openChecked(const std::string& path, const std::string& held,
                            const std::vector<std::string>& linked) {
    int rc = openRecord(path);
    if (rc != SQLITE_OK && db_ && isSharedMemoryError(sqlite3_extended_errcode(db_))) {
        // A log from a start that could switch to it, where its index cannot be mapped now.
        dropConnection();
        rc = leaveLog(path) ? openRecord(path) : rc;
    }
    if (isDamaged(rc, path)) {
        // One failed read looks like damage (SQLite reports EIO while reading as corruption): only a second
        // check, on a fresh connection, sets the record aside.
        ENGINE_LOG("SQLManager: the record %s fails its check; checking it again", path.c_str());
        dropConnection();
        rc = openRecord(path);
        if (isDamaged(rc, path)) {
            dropConnection();
            // A damaged record that cannot be moved aside whole stays where it is, and play goes on in
            // memory.
            return record_set_aside::setAside(path, held, linked) ? openRecord(path) : SQLITE_CANTOPEN;
        }
    }
    record_set_aside::dropLinks(held, linked);
    return rc;
}

std::string SQLManager::pragmaJournalMode(const char* tail) {
    const std::string sql = std::string("PRAGMA journal_mode") + tail;
    sqlite3_stmt* st = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) {
        mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return mode;
}

int SQLManager::prepareForPlay(const std::string& path) {
    // The file has passed its checks: closing may fold the log into it from now on.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // WAL with synchronous=NORMAL: a commit is one append to the log, durable against a killed process. The
    // first commit in the log (the row rewritten unchanged) is also the test that the log works here: it
    // needs the shared-memory index, which some filesystems cannot map. One commit now, at start-up, also
    // makes a log begun afresh fsync its header here, and gives the keeper's snapshot a frame in the log.
    journalMode_ = pragmaJournalMode("=WAL");
    if (journalMode_ != "wal")
        ENGINE_LOG("SQLManager: journal mode is \"%s\", not wal", journalMode_.c_str());
    exec("PRAGMA synchronous=NORMAL");
    int rc = exec("update roleTable set ID = ID where ID = 1");
    if (rc != SQLITE_OK && journalMode_ == "wal" && isSharedMemoryError(sqlite3_extended_errcode(db_))) {
        dropConnection();
        if (!leaveLog(path) || (rc = openRecord(path)) != SQLITE_OK) return rc;
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        exec("PRAGMA synchronous=NORMAL");
        rc = exec("update roleTable set ID = ID where ID = 1");
    }
    // A switch cut short by an I/O error leaves the mode it had: ask rather than assume.
    journalMode_ = pragmaJournalMode("");
    if (rc != SQLITE_OK) return rc;
    // Every column must read back: a record that cannot be read is never played on as zeros.
    for (size_t i = 0; i < columns_.size(); ++i) {
        std::string value;
        rc = readColumn(static_cast<int>(i), value);
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    }
    if (journalMode_ == "wal") {
        exec("PRAGMA wal_autocheckpoint=0");
        // From here on the keeper starts every new log.
        if (!keeper_.start(file_.name, file_.vfs))
            ENGINE_LOG("SQLManager: running without the background log keeper");
    }
    return SQLITE_OK;
}

void SQLManager::createDB() {
    close();
    inMemory_ = false;
    state_ = State::Saving;
    pending_.clear();
    file_ = record_file::sqlitePathFor(databasePath());
    const std::string& path = file_.name;
    const std::string held = path + ".check";
    std::vector<std::string> linked = record_set_aside::linkAside(path, held);
    std::error_code ec;
    const bool hadLog = std::filesystem::exists(path + "-wal", ec);
    int rc = openChecked(path, held, linked);
    if (rc == SQLITE_OK) rc = prepareForPlay(path);
    if (rc == SQLITE_IOERR) {
        // One I/O error may be the disk's passing trouble: once more before giving up on the file.
        ENGINE_LOG("SQLManager: an I/O error opening the record %s; trying again", path.c_str());
        keeper_.stop();
        dropConnection();
        rc = openChecked(path, held, {});
        if (rc == SQLITE_OK) rc = prepareForPlay(path);
    }
    if (rc != SQLITE_OK) {
        keeper_.stop();
        dropConnection();
        // Only the empty log SQLite made on opening goes; everything found stays as it was.
        if (!hadLog && std::filesystem::is_regular_file(path + "-wal", ec) &&
            std::filesystem::file_size(path + "-wal", ec) == 0)
            std::filesystem::remove(path + "-wal", ec);
        ENGINE_LOG("打开数据库失败，错误码:%d", rc);
        if (openReadOnlyCopy(path)) {
            ENGINE_LOG(
                "SQLManager: cannot write the record %s (%s); it is left as it is, and this session plays on "
                "a copy of it in memory: progress will not be saved",
                databasePath().c_str(), sqlite3_errstr(rc));
            return;
        }
        ENGINE_LOG(
            "SQLManager: cannot use the record %s (%s); it is left as it is, and this session plays on "
            "a record in memory: progress will not be saved",
            databasePath().c_str(), sqlite3_errstr(rc));
        openInMemory();
        if (db_) createRoleTable();
        return;
    }
    pending_.clear();
    state_ = State::Saving;
    // While the keeper starts the log over, a write waits for it: poll often rather than sleep in the
    // millisecond steps of SQLite's own busy timeout.
    sqlite3_busy_handler(
        db_,
        [](void*, int tries) {
            static thread_local std::chrono::steady_clock::time_point since;
            if (tries == 0) since = std::chrono::steady_clock::now();
            if (std::chrono::steady_clock::now() - since > std::chrono::seconds(2)) return 0;
            std::this_thread::sleep_for(std::chrono::microseconds(20));
            return 1;
        },
        nullptr);
}

void SQLManager::loadTableInfo() {
    existing_.clear();
    if (!db_) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA table_info(roleTable)", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(st, 1);
            existing_.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
        }
    }
    sqlite3_finalize(st);
}

namespace {
// Runs a count query; true when the count is not 0.
bool countIsNonZero(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        found = sqlite3_column_int64(st, 0) != 0;
    }
    sqlite3_finalize(st);
    return found;
}

// True when the file's header marks a format version this SQLite may not write (above 2): SQLite then opens
// it read-only, and every write of the game would be lost.
bool formatMarkedReadOnly(const std::string& path) {
    unsigned char header[100] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    static const char kMagic[] = "SQLite format 3";
    return got == sizeof header && std::memcmp(header, kMagic, sizeof kMagic) == 0 &&
           (header[18] > 2 || header[19] > 2);
}
}  // namespace

int SQLManager::createRoleTable() {
    if (!db_) return SQLITE_MISUSE;
    // One transaction, so a first start that is cut short leaves no half-made record behind, and a record
    // that fails its check is left exactly as it was found.
    int rc = exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        addMissingParts();
        rc = verifyTable();
        if (rc == SQLITE_OK) rc = exec("COMMIT");
    }
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    return rc;
}

bool SQLManager::isDamaged(int rc, const std::string& path) {
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) return true;
    // Every other failure (rights, a -shm or -wal that cannot be opened or written, a full disk, an I/O
    // error, a lock held elsewhere) lies with the machine, not in the record.
    return rc == SQLITE_READONLY && formatMarkedReadOnly(path);
}

void SQLManager::addMissingParts() {
    if (!countIsNonZero(db_,
                        "select count(type) from sqlite_master where type='table' and name='roleTable'")) {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, "create table roleTable ( ID integer primary key autoincrement)", nullptr,
                              nullptr, &err);
        if (rc != SQLITE_OK) ENGINE_LOG("创建表失败，错误码:%d ，错误原因:%s\n", rc, err ? err : "");
        sqlite3_free(err);
    }
    if (!countIsNonZero(db_, "select count(*) from roleTable where ID = 1")) {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, " insert into roleTable (id) values (1)", nullptr, nullptr, &err);
        if (rc != SQLITE_OK) ENGINE_LOG("插入记录失败，错误码:%d ，错误原因:%s\n", rc, err ? err : "");
        sqlite3_free(err);
    }
    for (const Column& c : columns_) {
        if (fieldExisted(c.name)) continue;
        // The name and type come from the fixed column list above, never from outside.
        std::string sql = std::string("ALTER TABLE roleTable ADD ") + c.name + " " + c.type;
        exec(sql.c_str());
        if (c.type == "bigint") {
            save(c.name, StringUtils::stringToInt64(c.initial));
        } else if (c.type == "char(255)") {
            save(c.name, c.initial);
        } else {
            save(c.name, StringUtils::stringToInt(c.initial));
        }
        if (!inMemory_) ENGINE_LOG("SQLManager: added column %s with %s", c.name.c_str(), c.initial.c_str());
    }
}

int SQLManager::verifyTable() {
    loadTableInfo();
    auto has = [this](const std::string& name) {
        return std::any_of(existing_.begin(), existing_.end(), [&name](const std::string& c) {
            return sqlite3_stricmp(c.c_str(), name.c_str()) == 0;
        });
    };
    if (!has("ID")) {
        ENGINE_LOG("SQLManager: the record has no column ID");
        return SQLITE_CORRUPT;
    }
    for (const Column& c : columns_) {
        if (has(c.name)) continue;
        ENGINE_LOG("SQLManager: the record has no column %s", c.name.c_str());
        return SQLITE_CORRUPT;
    }
    int rc = exec("SAVEPOINT probe");
    for (size_t i = 0; rc == SQLITE_OK && i < columns_.size(); ++i) rc = probeColumn(static_cast<int>(i));
    if (rc == SQLITE_OK) rc = exec("ROLLBACK TO probe");
    if (rc == SQLITE_OK) rc = exec("RELEASE probe");
    return rc;
}

int SQLManager::probeColumn(int index) {
    // 2^53 + 1 comes back changed from a column that keeps real numbers; the text is no number at all.
    static constexpr int64_t kNumber = 9007199254740993LL;
    static const std::string kText = "probe 1_2|3";
    const char* name = columnName(index).c_str();
    for (bool asText : {false, true}) {
        const std::string expected = asText ? kText : StringUtils::int64ToString(kNumber);
        // The column's own UPDATE refused (SQLITE_ERROR: a computed column, say) is a fault of the record.
        sqlite3_stmt* st = updateStatement(index);
        if (!st) return sqlite3_errcode(db_) == SQLITE_ERROR ? SQLITE_CORRUPT : sqlite3_errcode(db_);
        if (asText) {
            sqlite3_bind_text(st, 1, kText.data(), static_cast<int>(kText.size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_int64(st, 1, kNumber);
        }
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) {
            ENGINE_LOG("SQLManager: the record's column %s cannot be written, code %d: %s", name, rc,
                       sqlite3_errmsg(db_));
            return rc == SQLITE_ERROR ? SQLITE_CORRUPT : rc;
        }
        std::string back;
        rc = readColumn(index, back);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
        if (rc == SQLITE_DONE || back != expected) {
            ENGINE_LOG("SQLManager: the record's column %s does not keep a written value (wrote %s, read %s)",
                       name, expected.c_str(), rc == SQLITE_DONE ? "no row" : back.c_str());
            return SQLITE_CORRUPT;
        }
    }
    return SQLITE_OK;
}

bool SQLManager::fieldExisted(const std::string& name) {
    // Asks the table's schema (no statement is built from the name), so rows need not exist.
    loadTableInfo();
    for (const auto& c : existing_) {
        if (sqlite3_stricmp(c.c_str(), name.c_str()) == 0) return true;
    }
    return false;
}

sqlite3_stmt* SQLManager::updateStatement(int index) {
    if (!db_) return nullptr;
    sqlite3_stmt*& slot = updates_[static_cast<size_t>(index)];
    if (!slot) {
        std::string sql = std::string("update roleTable set ") + columnName(index) + "=?1 where ID = 1";
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) !=
            SQLITE_OK) {
            ENGINE_LOG("SQLManager: cannot prepare \"%s\": %s", sql.c_str(), sqlite3_errmsg(db_));
            slot = nullptr;
        }
    }
    return slot;
}

sqlite3_stmt* SQLManager::selectStatement(int index) {
    if (!db_) return nullptr;
    sqlite3_stmt*& slot = selects_[static_cast<size_t>(index)];
    if (!slot) {
        std::string sql = std::string("select ") + columnName(index) + " from roleTable where ID=1";
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) !=
            SQLITE_OK) {
            ENGINE_LOG("SQLManager: cannot prepare \"%s\": %s", sql.c_str(), sqlite3_errmsg(db_));
            slot = nullptr;
        }
    }
    return slot;
}

int SQLManager::runUpdate(int index, Kind kind, int64_t number, const std::string* text) {
    sqlite3_stmt* st = updateStatement(index);
    if (!st) return db_ ? sqlite3_errcode(db_) : SQLITE_MISUSE;
    if (kind == Kind::Int) sqlite3_bind_int(st, 1, static_cast<int>(number));
    if (kind == Kind::Int64) sqlite3_bind_int64(st, 1, number);
    if (kind == Kind::Text)
        sqlite3_bind_text(st, 1, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE && keeper_.running()) keeper_.noteCommit();
    return rc;
}

int SQLManager::write(int index, Kind kind, int64_t number, const std::string* text) {
    int rc = runUpdate(index, kind, number, text);
    // While saving has stopped, each write waiting for a restart would stall play: one in 32 asks.
    const bool mayRestart = state_ != State::NotSaving || failures_ % 32 == 0;
    if ((rc == SQLITE_FULL || rc == SQLITE_IOERR) && keeper_.running() && mayRestart) {
        // A log grown on a nearly full disk holds the space the write needs: start it over now, then retry.
        if (retries_ < 5 || retries_ % 1000 == 0)
            ENGINE_LOG("SQLManager: writing %s failed, code %d; starting the log over and trying again",
                       columnName(index).c_str(), rc);
        ++retries_;
        keeper_.requestCycle(true);
        rc = runUpdate(index, kind, number, text);
    } else if (rc == SQLITE_IOERR && !keeper_.running()) {
        rc = runUpdate(index, kind, number, text);
    }
    if (rc == SQLITE_DONE) {
        pending_.erase(index);
        writePending();
        return rc;
    }
    // Kept, to be written when writing works again.
    pending_[index] = Pending{kind, number, text ? *text : std::string()};
    if (state_ == State::Saving) state_ = State::NotSaving;
    // A failing disk would log on every write; the first few and then every thousandth are enough.
    if (failures_ < 5 || failures_ % 1000 == 0) {
        ENGINE_LOG("SQLManager: writing %s failed, code %d: %s", columnName(index).c_str(), rc,
                   sqlite3_errmsg(db_));
    }
    ++failures_;
    return rc;
}

void SQLManager::writePending() {
    // Taken out first: each write below puts its value back if it fails.
    std::map<int, Pending> kept;
    kept.swap(pending_);
    for (const auto& [index, value] : kept) {
        if (runUpdate(index, value.kind, value.number, &value.text) != SQLITE_DONE) pending_[index] = value;
    }
    if (pending_.empty() && state_ == State::NotSaving) {
        state_ = State::Saving;
        ++resumed_;
        ENGINE_LOG("SQLManager: saving works again");
    }
}

void SQLManager::save(const std::string& name, int value) {
    int i = columnIndex(name, "save");
    if (i >= 0) write(i, Kind::Int, value, nullptr);
}

void SQLManager::save(const std::string& name, int64_t value) {
    int i = columnIndex(name, "save");
    if (i >= 0) write(i, Kind::Int64, value, nullptr);
}

void SQLManager::save(const std::string& name, const std::string& value) {
    int i = columnIndex(name, "save");
    if (i >= 0) write(i, Kind::Text, 0, &value);
}

int SQLManager::readColumn(int index, std::string& value) {
    value.clear();
    sqlite3_stmt* st = selectStatement(index);
    if (!st) return sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errcode(db_) : SQLITE_ERROR;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        int bytes = sqlite3_column_bytes(st, 0);
        if (text) value.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
    } else if (rc != SQLITE_DONE) {
        ENGINE_LOG("SQLManager: reading %s failed, code %d: %s", columnName(index).c_str(), rc,
                   sqlite3_errmsg(db_));
    }
    sqlite3_reset(st);
    return rc;
}

std::string SQLManager::getValue(const std::string& name) {
    int i = columnIndex(name, "read");
    if (i < 0 || !db_) return {};
    std::string value;
    if (readColumn(i, value) == SQLITE_ROW) ENGINE_LOG("name = %s,value = %s", name.c_str(), value.c_str());
    return value;
}

int SQLManager::getValueInt(const std::string& name) {
    return StringUtils::stringToInt(getValue(name));
}

void SQLManager::checkpointNow() {
    if (keeper_.running()) keeper_.requestCycle(true);
    // A quiet moment to try the values that could not be written once more.
    if (!pending_.empty()) writePending();
}

void SQLManager::checkpointSoon() {
    if (keeper_.running()) keeper_.requestCycle(false);
}

void SQLManager::finalizeStatements() {
    for (auto* st : updates_) sqlite3_finalize(st);
    for (auto* st : selects_) sqlite3_finalize(st);
    updates_.assign(columns_.size(), nullptr);
    selects_.assign(columns_.size(), nullptr);
}

void SQLManager::close() {
    if (!pending_.empty() && db_) writePending();
    if (!pending_.empty()) ENGINE_LOG("SQLManager: %zu values could not be written", pending_.size());
    pending_.clear();
    keeper_.stop();
    finalizeStatements();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    existing_.clear();
    if (file_.dirFd >= 0) ::close(file_.dirFd);
    file_ = {};
}
