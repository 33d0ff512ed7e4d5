#pragma once

// The few SQLite calls the preferences store makes in several places, with its error wording.

#include <cstdint>
#include <string>

struct sqlite3;

namespace Engine::SqliteCalls {

// The connection's own message for code, or SQLite's text for the code when it has none.
std::string DbMessage(sqlite3* db, int code);

// Runs one statement that yields at most one interesting row; returns the result code of the
// last step (SQLITE_ROW or SQLITE_DONE on success) and the first column of the first row.
int QueryFirst(sqlite3* db, const char* sql, std::string* text, int64_t* number);

// Runs sql (one or more statements) and returns the SQLite result code.
int Exec(sqlite3* db, const char* sql);

}  // namespace Engine::SqliteCalls
