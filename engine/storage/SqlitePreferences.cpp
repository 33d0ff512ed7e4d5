#include "engine/storage/SqlitePreferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SqliteCalls.h"

// The key/value operations: reads from the copy in memory, each write its own transaction (or, while
// writes are held, one transaction for all of them when they are released).
// Opening and the store's files live in SqlitePreferencesOpen.cpp and SqlitePreferencesFiles.cpp.

namespace Engine {
namespace {

using SqliteCalls::DbMessage;
using SqliteCalls::Exec;
using SqliteCalls::QueryFirst;

// Failures after which the connection is still sound and can take the next write.
bool KeepsConnection(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_FULL || primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
           primary == SQLITE_CONSTRAINT || primary == SQLITE_TOOBIG;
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
    // Connecting reloaded what the disk holds; writes still held stay what the getters return.
    for (const HeldWrite& w : held) {
        if (w.value)
            values.insert_or_assign(w.key, *w.value);
        else
            values.erase(w.key);
    }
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

bool SqlitePreferences::WriteNow(std::string_view key, const Value* value) {
    const std::string what =
        (value ? "cannot save preference '" : "cannot delete preference '") + std::string(key) + "'";
    return Transaction(what, [&] { return StepWrite(key, value); });
}

int SqlitePreferences::StepWrite(std::string_view key, const Value* value) {
    sqlite3_stmt* stmt = value ? upsertStmt.get() : deleteStmt.get();
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (!value) {
    } else if (const int64_t* i = std::get_if<int64_t>(value)) {
        sqlite3_bind_int64(stmt, 2, *i);
    } else if (const double* d = std::get_if<double>(value)) {
        sqlite3_bind_double(stmt, 2, *d);
    } else if (const std::string* s = std::get_if<std::string>(value)) {
        sqlite3_bind_text(stmt, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

void SqlitePreferences::Hold(std::string_view key, std::optional<Value> value) {
    auto it = values.find(key);
    std::optional<Value> before;
    if (it != values.end()) before = it->second;
    held.push_back({std::string(key), value, std::move(before)});
    if (!value) {
        if (it != values.end()) values.erase(it);
    } else if (it != values.end()) {
        it->second = std::move(*value);
    } else {
        values.emplace(std::string(key), std::move(*value));
    }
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
    if (holding) {
        Hold(key, std::move(value));
        lastError.clear();
        return true;
    }
    if (!WriteNow(key, &value)) return false;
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
    if (holding) {
        Hold(key, std::nullopt);
        lastError.clear();
        return true;
    }
    if (!WriteNow(key, nullptr)) return false;
    values.erase(it);
    lastError.clear();
    return true;
}

bool SqlitePreferences::DeleteAll() {
    std::lock_guard lock(mutex);
    CommitHeld();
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

void SqlitePreferences::HoldWrites() {
    std::lock_guard lock(mutex);
    holding = true;
}

bool SqlitePreferences::ReleaseWrites() {
    std::lock_guard lock(mutex);
    holding = false;
    return CommitHeld();
}

bool SqlitePreferences::CommitHeld() {
    if (held.empty()) return true;
    std::vector<HeldWrite> writes = std::move(held);
    held.clear();
    if (db && Transaction("cannot save the preferences written at start", [&] {
            for (const HeldWrite& w : writes) {
                const int rc = StepWrite(w.key, w.value ? &*w.value : nullptr);
                if (rc != SQLITE_DONE) return rc;
            }
            return SQLITE_DONE;
        })) {
        lastError.clear();
        return true;
    }
    // The batch was refused as a whole: try each key's last value on its own, and give any key
    // the disk still refuses back the value the disk holds, so memory never claims what is not
    // stored.
    std::vector<const HeldWrite*> firstOfKey;
    std::map<std::string_view, const HeldWrite*> lastOfKey;
    for (const HeldWrite& w : writes) {
        if (lastOfKey.find(w.key) == lastOfKey.end()) firstOfKey.push_back(&w);
        lastOfKey[w.key] = &w;
    }
    bool allStored = true;
    std::string firstError;
    for (const HeldWrite* first : firstOfKey) {
        const HeldWrite* last = lastOfKey[first->key];
        if (EnsureWritable() && WriteNow(last->key, last->value ? &*last->value : nullptr)) {
            // A reconnect on the way reloaded what the disk held; put the stored value in place.
            if (last->value)
                values.insert_or_assign(last->key, *last->value);
            else
                values.erase(last->key);
            continue;
        }
        Log::Warn(lastError);
        if (firstError.empty()) firstError = lastError;
        allStored = false;
        if (first->before)
            values.insert_or_assign(first->key, *first->before);
        else
            values.erase(first->key);
    }
    lastError = firstError;
    return allStored;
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
