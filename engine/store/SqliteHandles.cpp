/*
 * Wraps SQLite connections and statements in owning handles, and passes text in and out of them as
 * views. A statement is prepared once, then bound, stepped, read and rewound for each use.
 */
#include "engine/store/SqliteHandles.h"

#include <sqlite3.h>

namespace dash {

void SqliteCloser::operator()(sqlite3* db) const noexcept {
    sqlite3_close_v2(db);
}

void SqliteFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SqliteStatement prepareStatement(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                       nullptr);
    return SqliteStatement(statement);
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A default-constructed view has a null data pointer, which SQLite would store as NULL.
    const char* bytes = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, bytes, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, because the fetch may convert the value and change
    // its byte count. The view dies at the next step or rewind, so copy it first.
    const auto* bytes = sqlite3_column_text(statement, column);
    if (bytes == nullptr) return {};
    return {reinterpret_cast<const char*>(bytes),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

void rewind(sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

}  // namespace dash
