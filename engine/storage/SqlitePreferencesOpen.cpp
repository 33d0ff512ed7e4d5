#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SqliteCalls.h"
#include "engine/storage/SqlitePreferences.h"

// Opening the store: connecting, telling our store from a foreign or damaged one, the journal
// settings that keep the write-ahead log small, loading the values, and the read-only fallback.

namespace Engine {
namespace {

using SqliteCalls::DbMessage;
using SqliteCalls::Exec;
using SqliteCalls::QueryFirst;

constexpr int kBusyTimeoutMs = 5000;
// The log is folded back into the store every few pages, and it keeps the room it grew to: a log
// that is cut back after each fold has to grow again, and a sync of a growing file also writes its
// size to the disk's journal, which made every save after a fold cost half as much again. The limit
// (the log's size at a fold, with room for a few pages more) keeps it small on a nearly full disk.
constexpr int kWalAutoCheckpointPages = 16;
constexpr int kWalFrameBytes = 4096 + 24;  // a page and its frame header
constexpr int kJournalSizeLimitBytes = 32 + (kWalAutoCheckpointPages + 8) * kWalFrameBytes;
// The columns of the prefs table the statements need, as name:pk in column order.
constexpr std::string_view kPrefsLayout = "key:1,value:0";

// Codes that mean the file itself is damaged or not a database at all.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// quick_check reports over many lines; the log gets one, and not a page of it.
std::string OneLine(std::string text) {
    constexpr std::string_view kBanner = "*** in database main ***\n";
    if (text.starts_with(kBanner)) text.erase(0, kBanner.size());
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "; ";
        else
            out += c;
    }
    if (out.size() > 200) out = out.substr(0, 200) + "...";
    return out;
}

// "file:" URI of a path, escaping what the URI syntax would misread.
std::string FileUri(const std::filesystem::path& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7F) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// Why an existing store of ours cannot take writes as it is laid out, or empty when it can (or
// holds no prefs table yet, which is then created). rc gets the result of the queries.
std::string LayoutProblem(sqlite3* db, int& rc) {
    std::string kind;
    rc = QueryFirst(db, "SELECT type FROM sqlite_schema WHERE name='prefs'", &kind, nullptr);
    if (rc == SQLITE_DONE) {
        rc = SQLITE_ROW;
        return {};
    }
    if (rc != SQLITE_ROW) return {};
    if (kind != "table") return "holds a " + kind + " named prefs instead of the preferences table";
    std::string layout;
    rc = QueryFirst(
        db, "SELECT group_concat(name || ':' || pk, ',') FROM (SELECT * FROM pragma_table_info('prefs') ORDER BY cid)",
        &layout, nullptr);
    if (rc != SQLITE_ROW) return {};
    if (layout != kPrefsLayout) return "has a preferences table of another layout (columns " + layout + ")";
    return {};
}

}  // namespace

void SqlitePreferences::DbCloser::operator()(sqlite3* handle) const {
    sqlite3_close_v2(handle);
}
void SqlitePreferences::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

SqlitePreferences::SqlitePreferences(std::filesystem::path folderIn) : folder(std::move(folderIn)) {}

SqlitePreferences::~SqlitePreferences() {
    // A clean exit leaves the store in one file, which a read-only start can read in full.
    CommitHeld();
    if (db) sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    Disconnect();
    if (lockFd >= 0) ::close(lockFd);  // releases the flock
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const std::filesystem::path& folder) {
    std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(folder));
    std::lock_guard lock(store->mutex);
    std::string error;
    if (store->Connect(error)) {
        store->state = PrefsStoreState::Ready;
        return store;
    }
    store->openError = error;
    if (store->lockedByOther) {
        store->state = PrefsStoreState::Locked;
        Log::Error(error);
        return store;
    }
    store->state = PrefsStoreState::Unwritable;
    store->LoadReadOnly();
    Log::Error("preferences cannot be saved: " + error);
    return store;
}

bool SqlitePreferences::Connect(std::string& error) {
    if (!DataFolder::Ensure(folder, &error)) return false;
    if (lockFd < 0 && !AcquireLock(error)) return false;
    const std::filesystem::path path = StorePath();

    // Two rounds at most: a foreign file found in the first is moved aside and the second starts fresh.
    for (int round = 0; round < 2; ++round) {
        std::string reason;
        const FileCheck check = InspectFile(reason);
        if (check == FileCheck::Unusable) {
            error = reason;
            return false;
        }
        if (check == FileCheck::Foreign) {
            if (!MoveAside(reason, error)) return false;
            continue;
        }

        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        DbHandle handle(raw);
        if (rc != SQLITE_OK) {
            error = "cannot open " + path.string() + ": " + DbMessage(raw, rc);
            return false;
        }
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);

        int64_t appId = 0;
        int64_t schemaCount = 0;
        std::string problem;
        rc = QueryFirst(raw, "PRAGMA application_id", nullptr, &appId);
        if (rc == SQLITE_ROW) rc = QueryFirst(raw, "SELECT count(*) FROM sqlite_schema", nullptr, &schemaCount);
        if (rc == SQLITE_ROW) {
            // Our own file killed between its creation and its first commit has no id and no tables yet.
            const bool interruptedCreation = appId == 0 && schemaCount == 0;
            if (appId != kApplicationId && !interruptedCreation) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(appId));
                problem = std::string("belongs to another program (application_id ") + hex + ")";
            }
        }
        if (rc == SQLITE_ROW && problem.empty() && appId == kApplicationId) problem = LayoutProblem(raw, rc);
        if ((rc == SQLITE_ROW || rc == SQLITE_DONE) && problem.empty()) {
            std::string verdict;
            rc = QueryFirst(raw, "PRAGMA quick_check", &verdict, nullptr);
            if (rc == SQLITE_ROW && verdict != "ok") problem = "failed its integrity check (" + OneLine(verdict) + ")";
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            if (IsDamage(rc)) {
                problem = "is damaged (" + DbMessage(raw, rc) + ")";
            } else {
                error = "cannot use " + path.string() + ": " + DbMessage(raw, rc);
                return false;
            }
        }
        if (!problem.empty()) {
            handle.reset();
            if (!MoveAside(problem, error)) return false;
            continue;
        }

        // A new store holds nothing yet: its set-up (the switch to WAL, the table) need not be
        // synced step by step, as the first real commit syncs the log it was written to. Killed
        // before that, the store is empty or unreadable, which the next open starts over from.
        const bool fresh = check == FileCheck::Fresh;
        if (fresh) Exec(raw, "PRAGMA synchronous=OFF");
        std::string mode;
        rc = QueryFirst(raw, "PRAGMA journal_mode=WAL", &mode, nullptr);
        if (rc != SQLITE_ROW) {
            error = "cannot set up " + path.string() + ": " + DbMessage(raw, rc);
            return false;
        }
        if (mode != "wal") Log::Warn("preferences store runs without a WAL journal (journal_mode=" + mode + ")");
        const std::string walSettings = "PRAGMA wal_autocheckpoint=" + std::to_string(kWalAutoCheckpointPages) +
                                        ";PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimitBytes);
        if ((rc = Exec(raw, fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL")) != SQLITE_OK ||
            (rc = Exec(raw, walSettings.c_str())) != SQLITE_OK ||
            (rc = QueryFirst(raw, "PRAGMA max_page_count", nullptr, &defaultMaxPages)) != SQLITE_ROW) {
            error = "cannot set up " + path.string() + ": " + DbMessage(raw, rc);
            return false;
        }

        int64_t hasTable = 0;
        rc = QueryFirst(raw, "SELECT count(*) FROM sqlite_schema WHERE type='table' AND name='prefs'", nullptr,
                        &hasTable);
        if (rc == SQLITE_ROW && (appId != kApplicationId || hasTable == 0)) {
            const std::string create =
                "BEGIN IMMEDIATE;"
                "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value ANY NOT NULL) STRICT;"
                "PRAGMA application_id=" +
                std::to_string(kApplicationId) +
                ";"
                "PRAGMA user_version=" +
                std::to_string(kSchemaVersion) +
                ";"
                "COMMIT;";
            rc = Exec(raw, create.c_str());
            if (rc != SQLITE_OK) {
                error = "cannot create the preferences table in " + path.string() + ": " + DbMessage(raw, rc);
                if (!sqlite3_get_autocommit(raw)) Exec(raw, "ROLLBACK");
                return false;
            }
            AtomicFile::SyncFolder(folder);
        } else if (rc != SQLITE_ROW) {
            error = "cannot read " + path.string() + ": " + DbMessage(raw, rc);
            return false;
        }
        if (fresh && (rc = Exec(raw, "PRAGMA synchronous=FULL")) != SQLITE_OK) {
            error = "cannot set up " + path.string() + ": " + DbMessage(raw, rc);
            return false;
        }

        auto prepare = [&](const char* sql, StmtHandle& out) {
            sqlite3_stmt* stmt = nullptr;
            rc = sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            out.reset(stmt);
            return rc == SQLITE_OK;
        };
        StmtHandle upsert, remove, removeAll;
        ValueMap loaded;
        if (!prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                     upsert) ||
            !prepare("DELETE FROM prefs WHERE key=?1", remove) || !prepare("DELETE FROM prefs", removeAll)) {
            error = "cannot prepare the preferences statements: " + DbMessage(raw, rc);
            return false;
        }
        if (!LoadValues(raw, loaded, error)) return false;
        // A log grown by an older version or left by a crash gives its room back now (a new
        // store's log holds only its set-up, which the first commit syncs).
        if (!fresh) sqlite3_wal_checkpoint_v2(raw, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);

        db = std::move(handle);
        upsertStmt = std::move(upsert);
        deleteStmt = std::move(remove);
        deleteAllStmt = std::move(removeAll);
        values = std::move(loaded);
        openError.clear();
        return true;
    }
    error = "the preferences store " + path.string() + " could not be replaced";
    return false;
}

bool SqlitePreferences::LoadValues(sqlite3* handle, ValueMap& out, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs", -1, &raw, nullptr);
    StmtHandle stmt(raw);
    if (rc != SQLITE_OK) {
        error = "cannot read the preferences: " + DbMessage(handle, rc);
        return false;
    }
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
        Value value;
        switch (sqlite3_column_type(raw, 1)) {
            case SQLITE_INTEGER:
                value = static_cast<int64_t>(sqlite3_column_int64(raw, 1));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(raw, 1);
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
                value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 1)));
                break;
            }
            default:
                value = std::monostate{};
                break;
        }
        out.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) {
        error = "cannot read the preferences: " + DbMessage(handle, rc);
        return false;
    }
    return true;
}

void SqlitePreferences::LoadReadOnly() {
    std::string reason;
    const FileCheck check = InspectFile(reason);
    if (check == FileCheck::Foreign) {
        Log::Error("the preferences store " + StorePath().string() + " " + reason +
                   "; it stays where it is until the folder can be written, and the game starts with an empty store");
        return;
    }
    if (check != FileCheck::Existing) return;
    // Without write access to the folder SQLite cannot make the WAL index; the immutable form
    // reads the main file alone, which after a clean exit holds everything.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* raw = nullptr;
        const std::string uri = FileUri(StorePath(), query);
        int rc =
            sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        DbHandle handle(raw);
        if (rc != SQLITE_OK) continue;
        int64_t appId = 0;
        if (QueryFirst(raw, "PRAGMA application_id", nullptr, &appId) != SQLITE_ROW || appId != kApplicationId)
            continue;
        ValueMap loaded;
        std::string error;
        if (LoadValues(raw, loaded, error)) {
            values = std::move(loaded);
            return;
        }
    }
}

void SqlitePreferences::Disconnect() {
    upsertStmt.reset();
    deleteStmt.reset();
    deleteAllStmt.reset();
    db.reset();
}

}  // namespace Engine
