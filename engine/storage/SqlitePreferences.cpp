#include "engine/storage/SqlitePreferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"

namespace Engine {
namespace {

constexpr int kBusyTimeoutMs = 5000;
// The log is folded back into the store every few pages and cut back to this size when it is
// reused, so on a nearly full disk it never takes the room the saves need.
constexpr int kWalAutoCheckpointPages = 16;
constexpr int kJournalSizeLimitBytes = 32768;
// The columns of the prefs table the statements need, as name:pk in column order.
constexpr std::string_view kPrefsLayout = "key:1,value:0";
constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string DbMessage(sqlite3* db, int code) {
    const char* message = db ? sqlite3_errmsg(db) : nullptr;
    return message && *message ? std::string(message) : std::string(sqlite3_errstr(code));
}

// Codes that mean the file itself is damaged or not a database at all.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures after which the connection is still sound and can take the next write.
bool KeepsConnection(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_FULL || primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
           primary == SQLITE_CONSTRAINT || primary == SQLITE_TOOBIG;
}

// Runs one statement that yields at most one interesting row; returns the result code of the
// last step (SQLITE_ROW or SQLITE_DONE on success) and the first column of the first row.
int QueryFirst(sqlite3* db, const char* sql, std::string* text, int64_t* number) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        if (text) {
            const auto* t = sqlite3_column_text(raw, 0);
            *text = t ? reinterpret_cast<const char*>(t) : "";
        }
        if (number) *number = sqlite3_column_int64(raw, 0);
    }
    const int finalRc = sqlite3_finalize(raw);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
    return finalRc == SQLITE_OK ? rc : finalRc;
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

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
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

bool SameValue(const auto& a, const auto& b) {
    if (a.index() != b.index()) return false;
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return std::memcmp(x, &y, sizeof y) == 0;  // tells 0.0 from -0.0
    }
    return a == b;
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

bool SqlitePreferences::AcquireLock(std::string& error) {
    const std::filesystem::path lockPath = folder / kLockFileName;
    // Never through a link: the lock file is truncated, and a planted link would aim that elsewhere.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A folder we may not write to can still hold a lock file we can lock for reading.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            error = "the lock file " + lockPath.string() + " is a symbolic link; remove it and start again";
        else
            error = "cannot open the lock file " + lockPath.string() + ": " + ErrnoText(errno);
        return false;
    }
    struct stat lockInfo {};
    if (::fstat(fd, &lockInfo) != 0 || !S_ISREG(lockInfo.st_mode) || lockInfo.st_nlink > 1) {
        error = "the lock file " + lockPath.string() + " is not a plain file of its own; remove it and start again";
        ::close(fd);
        return false;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            char pid[32] = {};
            const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
            std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
            lockedByOther = true;
            error = "the data folder " + folder.string() + " is in use by another running copy of the game" +
                    (holder.empty() ? std::string() : " (process " + holder + ")");
        } else {
            error = "cannot lock " + lockPath.string() + ": " + ErrnoText(err);
        }
        ::close(fd);
        return false;
    }
    // The holder's pid, only to name it in the other copy's message.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    lockFd = fd;
    // Holding the lock, no other copy is writing here: what a killed write left behind can go.
    if (const int removed = AtomicFile::RemoveStaleTemporaries(folder); removed > 0)
        Log::Info("removed " + std::to_string(removed) + " temporary file(s) left by an interrupted write in " +
                  folder.string());
    return true;
}

SqlitePreferences::FileCheck SqlitePreferences::InspectFile(std::string& reason) const {
    const std::filesystem::path path = StorePath();
    // SQLite opens its side files by name and would follow a link planted there.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = path;
        side += suffix;
        struct stat sideInfo {};
        if (::lstat(side.c_str(), &sideInfo) == 0 && (S_ISLNK(sideInfo.st_mode) || sideInfo.st_nlink > 1)) {
            reason = side.string() + " is a link; remove it and start again";
            return FileCheck::Unusable;
        }
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return FileCheck::Fresh;
        reason = "cannot inspect " + path.string() + ": " + ErrnoText(errno);
        return FileCheck::Unusable;
    }
    if (S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && info.st_nlink > 1)) {
        reason = path.string() + " is a link; the store must be a file of the data folder's own";
        return FileCheck::Unusable;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = path.string() + " is not a regular file";
        return FileCheck::Unusable;
    }
    if (info.st_size == 0) return FileCheck::Fresh;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot read " + path.string() + ": " + ErrnoText(errno);
        return FileCheck::Unusable;
    }
    char header[sizeof kSqliteHeader] = {};
    const ssize_t n = ::pread(fd, header, sizeof header, 0);
    const int err = errno;
    ::close(fd);
    if (n < 0) {
        reason = "cannot read " + path.string() + ": " + ErrnoText(err);
        return FileCheck::Unusable;
    }
    if (n != static_cast<ssize_t>(sizeof header) || std::memcmp(header, kSqliteHeader, sizeof header) != 0) {
        reason = "is not an SQLite database";
        return FileCheck::Foreign;
    }
    return FileCheck::Existing;
}

bool SqlitePreferences::MoveAside(const std::string& reason, std::string& error) {
    const std::filesystem::path path = StorePath();
    std::filesystem::path target = folder / (std::string(kFileName) + ".broken-" + UtcStamp());
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n)
        target = folder / (std::string(kFileName) + ".broken-" + UtcStamp() + "-" + std::to_string(n));
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error =
            "the preferences store " + path.string() + " " + reason + " and cannot be moved aside: " + ErrnoText(errno);
        return false;
    }
    // The journal files belong to the broken database; left behind they would be replayed into
    // the new one. They keep SQLite's naming so the moved copy can still be opened.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path;
        side += suffix;
        std::filesystem::path sideTarget = target;
        sideTarget += suffix;
        if (std::filesystem::exists(std::filesystem::symlink_status(side, ec)))
            ::rename(side.c_str(), sideTarget.c_str());
    }
    AtomicFile::SyncFolder(folder);
    movedAside = target;
    values.clear();
    Log::Error("the preferences store " + path.string() + " " + reason + "; moved it aside to " + target.string() +
               " and started with an empty store");
    return true;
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

        std::string mode;
        rc = QueryFirst(raw, "PRAGMA journal_mode=WAL", &mode, nullptr);
        if (rc != SQLITE_ROW) {
            error = "cannot set up " + path.string() + ": " + DbMessage(raw, rc);
            return false;
        }
        if (mode != "wal") Log::Warn("preferences store runs without a WAL journal (journal_mode=" + mode + ")");
        const std::string walSettings = "PRAGMA wal_autocheckpoint=" + std::to_string(kWalAutoCheckpointPages) +
                                        ";PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimitBytes);
        if ((rc = Exec(raw, "PRAGMA synchronous=FULL")) != SQLITE_OK ||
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
        // A log grown by an older version or left by a crash gives its room back now.
        sqlite3_wal_checkpoint_v2(raw, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);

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

bool SqlitePreferences::EnsureWritable() {
    if (lockedByOther) {
        lastError = openError;
        return false;
    }
    if (db) return true;
    std::string error;
    if (!Connect(error)) {
        lastError = "preferences cannot be saved: " + error;
        if (lockedByOther) state = PrefsStoreState::Locked;
        return false;
    }
    state = PrefsStoreState::Ready;
    return true;
}

void SqlitePreferences::FailWrite(const std::string& what, int code, const std::string& message) {
    lastError = what + ": " + message;
    if (!KeepsConnection(code)) {
        // Start from a fresh connection, and a fresh look at the file, on the next write.
        Disconnect();
        state = PrefsStoreState::Unwritable;
        openError = lastError;
    }
}

template <class Body>
bool SqlitePreferences::Transaction(const std::string& what, Body body) {
    sqlite3* raw = db.get();
    int rc = SQLITE_OK;
    std::string message;
    // A full disk may have room once the log is folded back and cut: one more try after that.
    for (int attempt = 0; attempt < 2; ++attempt) {
        rc = Exec(raw, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) {
            rc = body();
            if (rc == SQLITE_DONE) rc = Exec(raw, "COMMIT");
            if (rc == SQLITE_OK) return true;
        }
        message = DbMessage(raw, rc);  // before the rollback replaces it
        if (!sqlite3_get_autocommit(raw)) Exec(raw, "ROLLBACK");
        if ((rc & 0xFF) != SQLITE_FULL) break;
        sqlite3_wal_checkpoint_v2(raw, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    FailWrite(what, rc, message);
    return false;
}

bool SqlitePreferences::Store(std::string_view key, Value value) {
    std::lock_guard lock(mutex);
    if (lockedByOther) {
        lastError = openError;
        return false;
    }
    // The disk already holds exactly this; spare it the sync.
    if (auto it = values.find(key); it != values.end() && SameValue(it->second, value)) {
        lastError.clear();
        return true;
    }
    if (!EnsureWritable()) return false;
    const bool ok = Transaction("cannot save preference '" + std::string(key) + "'", [&] {
        sqlite3_stmt* stmt = upsertStmt.get();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int64_t* i = std::get_if<int64_t>(&value))
            sqlite3_bind_int64(stmt, 2, *i);
        else if (const double* d = std::get_if<double>(&value))
            sqlite3_bind_double(stmt, 2, *d);
        else if (const std::string* s = std::get_if<std::string>(&value))
            sqlite3_bind_text(stmt, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    });
    if (!ok) return false;
    if (auto it = values.find(key); it != values.end())
        it->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
    lastError.clear();
    return true;
}

bool SqlitePreferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex);
    if (lockedByOther) {
        lastError = openError;
        return false;
    }
    auto it = values.find(key);
    if (it == values.end()) {
        lastError.clear();
        return true;
    }
    if (!EnsureWritable()) return false;
    it = values.find(key);  // a reconnect reloads the values
    if (it == values.end()) return true;
    const bool ok = Transaction("cannot delete preference '" + std::string(key) + "'", [&] {
        sqlite3_stmt* stmt = deleteStmt.get();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    });
    if (!ok) return false;
    values.erase(it);
    lastError.clear();
    return true;
}

bool SqlitePreferences::DeleteAll() {
    std::lock_guard lock(mutex);
    if (!EnsureWritable()) return false;
    const bool ok = Transaction("cannot delete the preferences", [&] {
        sqlite3_stmt* stmt = deleteAllStmt.get();
        sqlite3_reset(stmt);
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
    });
    if (!ok) return false;
    values.clear();
    lastError.clear();
    return true;
}

bool SqlitePreferences::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex);
    return values.find(key) != values.end();
}

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const int64_t* v = std::get_if<int64_t>(&it->second);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(*v);
}

bool SqlitePreferences::SetInt(std::string_view key, int value) {
    return Store(key, int64_t{value});
}

float SqlitePreferences::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const double* v = std::get_if<double>(&it->second);
    return v ? static_cast<float>(*v) : defaultValue;
}

bool SqlitePreferences::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite would turn NaN into NULL, which the table refuses anyway; say it plainly.
        std::lock_guard lock(mutex);
        lastError = "cannot save preference '" + std::string(key) + "': NaN cannot be stored";
        return false;
    }
    return Store(key, static_cast<double>(value));
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    return Store(key, std::string(value));
}

std::string SqlitePreferences::LastError() const {
    std::lock_guard lock(mutex);
    return lastError;
}

PrefsStoreState SqlitePreferences::State() const {
    std::lock_guard lock(mutex);
    return state;
}

std::string SqlitePreferences::OpenError() const {
    std::lock_guard lock(mutex);
    return state == PrefsStoreState::Ready ? std::string() : openError;
}

std::optional<std::filesystem::path> SqlitePreferences::MovedAsidePath() const {
    std::lock_guard lock(mutex);
    return movedAside;
}

bool SqlitePreferences::SetSizeLimit(int64_t maxBytes) {
    std::lock_guard lock(mutex);
    if (!db) return false;
    int64_t pageSize = 0;
    if (QueryFirst(db.get(), "PRAGMA page_size", nullptr, &pageSize) != SQLITE_ROW || pageSize <= 0) return false;
    const int64_t pages = maxBytes <= 0 ? defaultMaxPages : std::max<int64_t>(1, maxBytes / pageSize);
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    return QueryFirst(db.get(), sql.c_str(), nullptr, nullptr) == SQLITE_ROW;
}

}  // namespace Engine
