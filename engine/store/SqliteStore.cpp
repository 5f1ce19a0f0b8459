#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/store/KeepAside.h"
#include "engine/store/WalCheckpointer.h"

namespace dash {

namespace {

// The whole store is one table:
//   key   TEXT PRIMARY KEY  case-sensitive (BINARY collation), so "Coins" and "coins" are two keys
//   kind  'int' | 'text'    which read sees the row; the other read answers with its fallback
//   value                   no declared type, so SQLite keeps what was bound: INTEGER or TEXT
// WITHOUT ROWID makes the table its own key index, so one write touches one b-tree.
// user_version 1 marks this layout; the checkpointer rewrites it unchanged (see WalCheckpointer).
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'text')),"
    " value NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kMarkLayout = "PRAGMA user_version = 1";

// The checkpointer holds the write lock only for one tiny write, so a blocked game write polls
// finely; the coarse second stretch covers another process holding the file.
int waitForWriteLock(void*, int attempt) {
    constexpr int kFinePolls = 100;
    constexpr int kCoarsePolls = 100;
    if (attempt >= kFinePolls + kCoarsePolls) return 0;
    std::this_thread::sleep_for(attempt < kFinePolls ? std::chrono::microseconds(50)
                                                     : std::chrono::milliseconds(10));
    return 1;
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What one attempt to open a file found: a usable connection, a damaged file, or a failure that
// says nothing about the file (locked, no permission, disk error).
struct Opened {
    SqliteDb db;
    std::string damage;
    std::string failure;
};

Opened fromError(sqlite3* db, int rc) {
    Opened result;
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    (isDamage(rc) ? result.damage : result.failure) = std::move(message);
    return result;
}

// quick_check writes its findings over several lines.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// The first column of the first row of sql as text; SQLITE_DONE when there is no row.
int queryText(sqlite3* db, const char* sql, std::string* text) {
    SqliteStatement statement = prepareStatement(db, sql);
    if (!statement) return sqlite3_errcode(db);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) *text = columnText(statement.get(), 0);
    return rc;
}

// Empty when the settings table is absent or has exactly our columns; otherwise what is wrong.
int checkShape(sqlite3* db, std::string* wrong) {
    SqliteStatement columns = prepareStatement(db, "SELECT name, pk FROM pragma_table_info('settings')");
    if (!columns) return sqlite3_errcode(db);
    std::string found;
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        found += columnText(columns.get(), 0);
        found += sqlite3_column_int(columns.get(), 1) != 0 ? "* " : " ";
    }
    if (rc != SQLITE_DONE) return rc;
    if (!found.empty()) {
        if (found != "key* kind value ") *wrong = "its settings table has other columns";
        return SQLITE_OK;
    }
    std::string tables;
    rc = queryText(db, "SELECT count(*) FROM sqlite_master", &tables);
    if (rc != SQLITE_ROW) return rc;
    if (tables != "0") *wrong = "it holds other tables and no settings table";
    return SQLITE_OK;
}

Opened openChecked(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) return fromError(raw, rc);
    sqlite3_busy_handler(raw, waitForWriteLock, nullptr);
    // Until the file is known to be ours, closing must not fold a log into it: a damaged file is
    // kept aside exactly as it was found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string verdict;
    rc = queryText(raw, "PRAGMA quick_check(1)", &verdict);
    if (rc != SQLITE_ROW) return fromError(raw, rc);
    if (verdict != "ok") return Opened{nullptr, oneLine(std::move(verdict)), {}};
    std::string wrong;
    rc = checkShape(raw, &wrong);
    if (rc != SQLITE_OK) return fromError(raw, rc);
    if (!wrong.empty()) return Opened{nullptr, wrong, {}};

    std::string mode;
    rc = queryText(raw, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_ROW) return fromError(raw, rc);
    if (mode != "wal") return Opened{nullptr, {}, "the file system refuses write-ahead logging"};
    // Autocheckpoints would run inside a game write and stall the frame; WalCheckpointer does them.
    rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr,
                      nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, kMarkLayout, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fromError(raw, rc);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Opened{std::move(db), {}, {}};
}

int onCommit(void* checkpointer, sqlite3*, const char*, int logPages) {
    static_cast<WalCheckpointer*>(checkpointer)->logGrew(logPages);
    return SQLITE_OK;
}

SqliteStore::Entry entryFrom(sqlite3_stmt* row, std::string_view key, int kindColumn) {
    return {std::string(key), columnText(row, kindColumn) == "int",
            std::string(columnText(row, kindColumn + 1))};
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& requested, std::string* report) {
    std::string ignored;
    if (report == nullptr) report = &ignored;
    report->clear();
    // Absolute, because this SQLite reads names that start with "file:" as URIs.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(requested, error);
    if (error) {
        *report = "settings store " + requested.string() + " cannot be opened (" + error.message() + ")";
        return nullptr;
    }
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        *report = "settings store " + file.string() + " cannot be created (directory " +
                  file.parent_path().string() + ": " + error.message() + ")";
        return nullptr;
    }

    Opened opened = openChecked(file);
    std::string kept;
    if (!opened.damage.empty()) {
        std::string why;
        const auto keptPath = keepAside(file, &why);
        if (!keptPath) {
            *report = "settings store " + file.string() + " is damaged (" + opened.damage +
                      ") and could not be kept aside (" + why + "); left as it is";
            return nullptr;
        }
        kept = keptPath->string();
        *report = "settings store " + file.string() + " is damaged (" + opened.damage + "); kept as " + kept +
                  ", starting with defaults";
        opened = openChecked(file);
    }
    if (!opened.db) {
        *report = "settings store " + file.string() + " cannot be opened (" + opened.damage + opened.failure +
                  ")" + (kept.empty() ? "" : "; the damaged one was kept as " + kept);
        return nullptr;
    }

    std::unique_ptr<SqliteStore> store(new SqliteStore(file, std::move(opened.db)));
    if (!store->readInt_ || !store->readString_ || !store->writeInt_ || !store->writeString_ ||
        !store->get_ || !store->list_ || !store->reset_) {
        *report = "settings store " + file.string() + " cannot be opened (" +
                  sqlite3_errmsg(store->db_.get()) + ")" +
                  (kept.empty() ? "" : "; the damaged one was kept as " + kept);
        return nullptr;
    }
    std::string why;
    store->checkpointer_ = WalCheckpointer::start(file, kMarkLayout, &why);
    if (store->checkpointer_) {
        // Installed after wal_autocheckpoint=0, which would otherwise remove it.
        sqlite3_wal_hook(store->db_.get(), onCommit, store->checkpointer_.get());
    } else {
        std::fprintf(
            stderr,
            "settings store %s: no background checkpoint (%s); the log is folded back at scene loads\n",
            file.c_str(), why.c_str());
    }
    return store;
}

SqliteStore::SqliteStore(std::filesystem::path file, SqliteDb db)
    : file_(std::move(file)),
      db_(std::move(db)),
      readInt_(prepareStatement(db_.get(), "SELECT value FROM settings WHERE key = ?1 AND kind = 'int'")),
      readString_(prepareStatement(db_.get(), "SELECT value FROM settings WHERE key = ?1 AND kind = 'text'")),
      writeInt_(
          prepareStatement(db_.get(),
                           "INSERT INTO settings (key, kind, value) VALUES (?1, 'int', ?2)"
                           " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value")),
      writeString_(
          prepareStatement(db_.get(),
                           "INSERT INTO settings (key, kind, value) VALUES (?1, 'text', ?2)"
                           " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value")),
      get_(prepareStatement(db_.get(), "SELECT kind, value FROM settings WHERE key = ?1")),
      list_(prepareStatement(db_.get(), "SELECT key, kind, value FROM settings ORDER BY key")),
      reset_(prepareStatement(db_.get(), "DELETE FROM settings")) {}

SqliteStore::~SqliteStore() {
    if (checkpointer_) {
        sqlite3_wal_hook(db_.get(), nullptr, nullptr);
        checkpointer_.reset();
    }
    // Leaves a single file behind for the next launch; nothing depends on it succeeding.
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

int SqliteStore::readInt(std::string_view key, int fallback) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = readInt_.get();
    bindText(statement, 1, key);
    int result = fallback;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
        const std::int64_t stored = sqlite3_column_int64(statement, 0);
        if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(stored);
        }
    } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        reportFailure("read", key);
    }
    rewind(statement);
    return result;
}

std::string SqliteStore::readString(std::string_view key, std::string_view fallback) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = readString_.get();
    bindText(statement, 1, key);
    std::string result(fallback);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        result = columnText(statement, 0);
    } else if (rc != SQLITE_DONE) {
        reportFailure("read", key);
    }
    rewind(statement);
    return result;
}

void SqliteStore::writeInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = writeInt_.get();
    bindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, value);
    if (commit(statement, "save", key) && observer_) observer_(key, std::to_string(value), true);
}

void SqliteStore::writeString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = writeString_.get();
    bindText(statement, 1, key);
    bindText(statement, 2, value);
    if (commit(statement, "save", key) && observer_) observer_(key, value, false);
}

bool SqliteStore::commit(sqlite3_stmt* statement, const char* what, std::string_view key) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    if (!done) reportFailure(what, key);
    rewind(statement);
    return done;
}

void SqliteStore::reportFailure(const char* what, std::string_view key) {
    const std::string line = "settings store " + file_.string() + ": could not " + what + " " +
                             std::string(key) + " (" + sqlite3_errmsg(db_.get()) + ")\n";
    std::fputs(line.c_str(), stderr);
}

void SqliteStore::setWriteObserver(WriteObserver observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

std::vector<SqliteStore::Entry> SqliteStore::list() {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = list_.get();
    std::vector<Entry> entries;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        entries.push_back(entryFrom(statement, columnText(statement, 0), 1));
    }
    if (rc != SQLITE_DONE) reportFailure("list", "keys");
    rewind(statement);
    return entries;
}

std::optional<SqliteStore::Entry> SqliteStore::get(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = get_.get();
    bindText(statement, 1, key);
    std::optional<Entry> entry;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        entry = entryFrom(statement, key, 0);
    } else if (rc != SQLITE_DONE) {
        reportFailure("read", key);
    }
    rewind(statement);
    return entry;
}

void SqliteStore::reset() {
    std::lock_guard lock(mutex_);
    commit(reset_.get(), "reset", "all keys");
}

void SqliteStore::calmMoment() {
    if (checkpointer_) {
        checkpointer_->request();
        return;
    }
    std::lock_guard lock(mutex_);
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace dash
