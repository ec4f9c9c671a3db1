// The player record store: one row (ID = 1) of the table "roleTable" in the SQLite file
// "tessarindDb.db" in the writable directory. It creates the table and the row on first start, adds the
// columns an older file lacks with their initial values, writes single columns and reads them back.
//
// Safe forms beyond the Part:
// - Every statement is prepared once, kept, and run with bound values; column names come only from the fixed
//   column list, and any other name is refused with a log line.
// - The file runs in WAL mode with synchronous=NORMAL, so each change is committed at once and survives the
//   process being killed. SQLite's automatic checkpoint (which stalls the committing thread for milliseconds)
//   is off; WalKeeper's background thread, with its own connections, checkpoints and starts the log over
//   (keeping it near 1 MiB, never past 4 MiB), so a write on the main thread waits for an fsync only when it
//   meets a log restart (see wal_keeper.h). checkpointNow at scene changes and close() at a clean exit leave
//   the file alone current.
// - A file that is not a database, or fails PRAGMA quick_check at open twice (one failed read looks like
//   damage: SQLite reports EIO while reading as corruption), is set aside with its -wal as
//   tessarindDb.db.corrupt-<ms> (copied whole before anything is removed, so that a kill at any step loses
//   neither) and a fresh record is created. So is a file whose table, once
//   brought to the column list, lacks a column or row, or has a column that does not give back a value
//   written through its prepared statement (a mangled declaration, a file format marked read-only): its
//   writes would otherwise be lost without a word.
// - A file that can be read but not written (rights, a read-only filesystem, an I/O error) stays exactly as
//   it is, and the game plays on a copy of it in memory (State::ReadOnly); one that cannot even be read, on
//   an in-memory record holding the initial values (State::InMemory). The game says so for as long as it
//   lasts.
// - The log needs shared memory beside the file: where it cannot be mapped (FUSE direct I/O, some shared
//   folders) the record keeps the rollback journal, and a log left there is folded back first. The log
//   keeper runs only when the log is really in use.
// - A write that fails (a full disk, an I/O error) is tried again after the log has been started over, which
//   frees its space; a value that still cannot be written is kept and written with the next write that
//   succeeds (State::NotSaving meanwhile).
// - A path longer than SQLite takes is reached through a descriptor of its folder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/data/singleton.h"
#include "game/record/record_file.h"
#include "game/record/wal_keeper.h"

struct sqlite3;
struct sqlite3_stmt;

class SQLManager : public Singleton<SQLManager> {
  public:
    // One column of the record: name, declared type ("int", "bigint", "char(255)") and initial value text.
    struct Column {
        std::string name;
        std::string type;
        std::string initial;
    };

    static constexpr const char* kFileName = "tessarindDb.db";
    static constexpr const char* kTableName = "roleTable";

    // Runs initFieldInfo and createDB.
    bool init();

    void save(const std::string& name, int value);
    void save(const std::string& name, int64_t value);
    void save(const std::string& name, const std::string& value);
    // The column's value of row 1 as text (no length limit); the empty text when there is none.
    std::string getValue(const std::string& name);
    int getValueInt(const std::string& name);
    bool fieldExisted(const std::string& name);

    void initFieldInfo();
    // Opens (or creates, or replaces a corrupt) record file and brings it to the current column list.
    void createDB();
    // Creates the table and row 1 and adds the columns it lacks, then checks that every column takes a
    // written value back, all in one transaction that is committed only when the check passes. Returns
    // SQLITE_OK, SQLITE_CORRUPT for a record that fails the check, or the failing code.
    int createRoleTable();

    // The column list in creation order.
    const std::vector<Column>& columns() const { return columns_; }
    // The path of the record file.
    std::string databasePath() const;
    // How the record is kept this session.
    enum class State {
        Saving,     // every change is written to the file
        NotSaving,  // writes are failing for now (a full disk, I/O errors); the values are kept to be written
        ReadOnly,   // the stored record was read, but the file cannot be written: play goes on a copy in
                    // memory
        InMemory,   // the file could not be used at all: play goes on a fresh record in memory
    };
    State state() const { return state_; }
    // How many times saving has worked again after failing.
    int savingResumed() const { return resumed_; }
    // True when the record lives in memory only (a copy of the file, or a fresh one) and nothing is written.
    bool inMemory() const { return inMemory_; }
    bool isOpen() const { return db_ != nullptr; }
    // The journal mode the record file runs in ("wal", or "delete" where the log cannot work).
    const std::string& journalMode() const { return journalMode_; }

    // Between scenes: has the background thread copy the log into the file and start it over now, and waits
    // for it (a few milliseconds), so that the file alone is current and no write in play meets a restart.
    void checkpointNow();
    // The same without waiting, for pauses in play (a panel that stops the fight).
    void checkpointSoon();
    // Stops the background thread and closes the connections, folding the log into the file; createDB()
    // opens them again. Clean exit, tests.
    void close();
    // Called after each step of setting a damaged record aside (a drill kills the program there).
    static void setSetAsideStepHook(std::function<void()> hook);
    // What the background thread has done (tests and benchmarks).
    int backgroundCheckpoints() const { return keeper_.checkpoints(); }
    int logRestarts() const { return keeper_.restarts(); }
    bool keeperRunning() const { return keeper_.running(); }

  private:
    friend class Singleton<SQLManager>;
    SQLManager() = default;
    // Ending the manager (a reset in tests) stops the keeper and closes the record first.
    ~SQLManager() { close(); }

    enum class Kind { Int, Int64, Text };
    int columnIndex(const std::string& name, const char* what) const;
    // The name of the column columnIndex() gave.
    const std::string& columnName(int index) const { return columns_[static_cast<size_t>(index)].name; }
    sqlite3_stmt* updateStatement(int index);
    sqlite3_stmt* selectStatement(int index);
    struct Pending {
        Kind kind;
        int64_t number;
        std::string text;
    };
    // Binds and runs the column's prepared UPDATE, once more after a log restart when it fails; a value that
    // still cannot be written is kept in pending_. The SQLite result.
    int write(int index, Kind kind, int64_t number, const std::string* text);
    int runUpdate(int index, Kind kind, int64_t number, const std::string* text);
    // Writes the kept values; when none is left the record is saving again.
    void writePending();
    // Runs SQL text, logging a failure; returns the SQLite result.
    int exec(const char* sql);
    // Opens path and checks it; returns the SQLite result (SQLITE_CORRUPT/NOTADB for a damaged file).
    int openAndCheck(const std::string& path);
    // True when the failure rc of openRecord shows the record itself damaged: not a database, failing
    // quick_check or the column probe, or a format marked read-only. Only such a record is set aside.
    static bool isDamaged(int rc, const std::string& path);
    // openAndCheck, then createRoleTable.
    int openRecord(const std::string& path);
    // openRecord, with a log left where shared memory cannot be mapped folded back first, and a damaged
    // verdict checked again; a record a second check finds damaged is set aside (record_set_aside, with the
    // links taken before the check) and a fresh one made.
    int openChecked(const std::string& path, const std::string& held, const std::vector<std::string>& linked);
    // The log mode where it works, and the checks that the record can be read and written. SQLITE_OK or the
    // failing code.
    int prepareForPlay(const std::string& path);
    // PRAGMA journal_mode with the given tail ("" to ask, "=WAL" to switch); the mode, or "" on failure.
    std::string pragmaJournalMode(const char* tail);
    // Folds a log into the file and returns it to the rollback journal, on a connection of its own in
    // exclusive locking mode (which keeps the log's index in its own memory, not in shared memory).
    bool leaveLog(const std::string& path);
    // A copy of the stored record in memory, read without writing anything (State::ReadOnly).
    bool openReadOnlyCopy(const std::string& path);
    void openInMemory();
    // Finalizes the statements and closes the connection, leaving the keeper alone.
    void dropConnection();
    void finalizeStatements();
    void loadTableInfo();
    // The table and row 1 when missing, and every column of the list the table lacks with its initial value.
    void addMissingParts();
    // Every column of the list (and ID) is in the table, and each gives back a number and a text written
    // through its prepared UPDATE; the probes are undone. SQLITE_OK or the failing code.
    int verifyTable();
    int probeColumn(int index);
    // Runs the column's prepared SELECT into value; returns SQLITE_ROW, SQLITE_DONE (no row) or the error.
    int readColumn(int index, std::string& value);

    std::vector<Column> columns_;
    std::unordered_map<std::string, int> index_;
    std::vector<sqlite3_stmt*> updates_, selects_;
    std::vector<std::string> existing_;  // columns the table has, from PRAGMA table_info
    sqlite3* db_ = nullptr;
    bool inMemory_ = false;
    State state_ = State::Saving;
    std::string journalMode_;
    record_file::SqlitePath file_;    // what SQLite is given for the record file
    std::map<int, Pending> pending_;  // by column index, values not yet written
    int failures_ = 0, retries_ = 0, resumed_ = 0;
    WalKeeper keeper_;
};
