#pragma once

#include <memory>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace dash {

/// Closes a connection (deferred by SQLite until its statements are finalized).
struct SqliteCloser {
    void operator()(sqlite3* db) const noexcept;
};

/// Finalizes a prepared statement.
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
};

/// An owned SQLite connection.
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;

/// An owned prepared statement.
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

/// Prepares sql for repeated use; empty on failure (sqlite3_errmsg tells why).
SqliteStatement prepareStatement(sqlite3* db, std::string_view sql);

/// Binds text without copying; the bytes must outlive the next step. Empty views bind '' (never NULL).
int bindText(sqlite3_stmt* statement, int index, std::string_view text);

/// The text of a column, embedded NUL bytes included.
std::string_view columnText(sqlite3_stmt* statement, int column);

/// Leaves a statement ready for its next use and releases the bound bytes.
void rewind(sqlite3_stmt* statement);

}  // namespace dash
