#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/storage/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

enum class PrefsStoreState {
    // Reads and writes work.
    Ready,
    // Another running copy of the game holds the data folder: nothing was read, every write
    // fails. The caller tells the player and must not write anything else to the folder.
    Locked,
    // The store could not be opened for writing (folder not writable, the store path is not a
    // file, an I/O error). Whatever could be read is readable; writes fail, and each write tries
    // to open the store again, so writing works once the cause is gone.
    Unwritable,
};

// Preferences in one SQLite database, "prefs.sqlite3" in the data folder.
//
// Every write is its own BEGIN IMMEDIATE ... COMMIT transaction on a WAL journal with
// synchronous=FULL (unless writes are held, below): when a setter returns true the value is on the
// disk, and a process killed at any moment leaves each key with its old or its new value. Values live in
// prefs(key TEXT PRIMARY KEY, value ANY NOT NULL) STRICT, which keeps each value's type as
// written. Reads come from a copy in memory loaded at open, so they keep working when writes fail;
// the copy changes only after the disk has accepted a write.
//
// The log is folded back every few pages, keeps the room it grew to (capped), is emptied at open and
// at close, so it never holds much more than the store itself; a write that finds the disk full
// folds it back and tries once more.
//
// A store file that is not ours (not SQLite at all, or another application_id), ours with a prefs
// table of another layout, or failing quick_check is renamed aside to "prefs.sqlite3.broken-<UTC timestamp>" (never
// deleted), with one line in the log, and an empty store starts in its place.
//
// The data folder is locked with flock on "vokarin.lock" for as long as the store is open, so a
// second copy of the game opens in the Locked state instead of writing over the first.
class SqlitePreferences final : public IPreferences {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    static constexpr const char* kLockFileName = "vokarin.lock";
    static constexpr int32_t kApplicationId = 0x564B524E;  // "VKRN"
    static constexpr int kSchemaVersion = 1;

    // Opens (creating if needed, with the folder) the store in folder. Always returns a store;
    // check State() and OpenError().
    static std::unique_ptr<SqlitePreferences> Open(const std::filesystem::path& folder);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    PrefsStoreState State() const;
    // Why the store is not Ready; empty when it is.
    std::string OpenError() const;
    const std::filesystem::path& Folder() const { return folder; }
    std::filesystem::path StorePath() const { return folder / kFileName; }
    // Where a broken store file was moved at open, if one was.
    std::optional<std::filesystem::path> MovedAsidePath() const;

    // Caps the store's size on the disk; a write that would grow it further fails as on a full
    // disk. maxBytes <= 0 lifts the cap. A cap below the current size holds it at its current size.
    bool SetSizeLimit(int64_t maxBytes);

    // Start-up writes a handful of values that all change at once; holding them lets one commit
    // (one sync) carry them all instead of one each. While held, a write changes what the getters
    // return at once and reports true; the disk gets every held write in one transaction when
    // ReleaseWrites runs (closing the store releases them too). A held write the disk then refuses
    // goes back to the value the disk holds, with a line in the log, and ReleaseWrites says false.
    // A crash while writes are held loses them all together, never some of them.
    void HoldWrites();
    bool ReleaseWrites();

    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    bool SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    bool SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    std::string LastError() const override;

private:
    // As stored: INTEGER, REAL, TEXT; monostate for a kind we never write (BLOB).
    using Value = std::variant<int64_t, double, std::string, std::monostate>;
    using ValueMap = std::map<std::string, Value, std::less<>>;
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
    using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
    enum class FileCheck { Fresh, Existing, Foreign, Unusable };

    explicit SqlitePreferences(std::filesystem::path folder);

    bool AcquireLock(std::string& error);
    FileCheck InspectFile(std::string& reason) const;
    bool Connect(std::string& error);
    void Disconnect();
    bool MoveAside(const std::string& reason, std::string& error);
    void LoadReadOnly();
    static bool LoadValues(sqlite3* db, ValueMap& out, std::string& error);
    bool EnsureWritable();
    bool Store(std::string_view key, Value value);
    // One write (value null: a delete) in its own transaction; StepWrite is the statement alone.
    bool WriteNow(std::string_view key, const Value* value);
    int StepWrite(std::string_view key, const Value* value);
    void Hold(std::string_view key, std::optional<Value> value);
    bool CommitHeld();
    // Runs body inside BEGIN IMMEDIATE ... COMMIT; body returns an SQLite result code.
    template <class Body>
    bool Transaction(const std::string& what, Body body);
    void FailWrite(const std::string& what, int code, const std::string& message);

    const std::filesystem::path folder;
    mutable std::mutex mutex;
    int lockFd = -1;
    bool lockedByOther = false;
    PrefsStoreState state = PrefsStoreState::Unwritable;
    std::string openError;
    std::string lastError;
    std::optional<std::filesystem::path> movedAside;
    ValueMap values;
    int64_t defaultMaxPages = 0;
    struct HeldWrite {
        std::string key;
        std::optional<Value> value;   // nullopt: deleted
        std::optional<Value> before;  // what the key held before this write
    };
    bool holding = false;
    std::vector<HeldWrite> held;

    // Declared after db so they are finalized before it closes.
    DbHandle db;
    StmtHandle upsertStmt;
    StmtHandle deleteStmt;
    StmtHandle deleteAllStmt;
};

}  // namespace Engine
