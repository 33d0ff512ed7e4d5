#include "engine/storage/SqliteCalls.h"

#include <sqlite3.h>

namespace Engine::SqliteCalls {

std::string DbMessage(sqlite3* db, int code) {
    const char* message = db ? sqlite3_errmsg(db) : nullptr;
    return message && *message ? std::string(message) : std::string(sqlite3_errstr(code));
}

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

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace Engine::SqliteCalls
