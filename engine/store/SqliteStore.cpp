#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>
#include <system_error>
#include <thread>

#include "engine/store/KeepAside.h"
#include "engine/store/StoreFiles.h"
#include "engine/store/WalCheckpointer.h"

namespace dash {

namespace {

// The whole store is one table:
//   key   TEXT PRIMARY KEY  case-sensitive (BINARY collation), so "Coins" and "coins" are two keys
//   kind  'int' | 'text'    which read sees the row; the other read answers with its fallback
//   value                   no declared type, so SQLite keeps what was bound: INTEGER or TEXT
// WITHOUT ROWID makes the table its own key index, so one write touches one b-tree.
// user_version 1 marks this layout; the checkpointer rewrites it unchanged (see WalCheckpointer).
constexpr const char* kSettingsTable =
    "settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'text')),"
    " value NOT NULL"
    ") WITHOUT ROWID";
// Where values no read can use are moved, with why and when; the only other thing the game makes.
constexpr const char* kSetAsideTable =
    "set_aside ( key TEXT NOT NULL, kind, value, why TEXT NOT NULL, at TEXT NOT NULL)";
constexpr const char* kMarkLayout = "PRAGMA user_version = 1";

// How long a refused write waits before the next attempt; writes made meanwhile are only kept.
constexpr auto kRetryInterval = std::chrono::seconds(1);
constexpr std::size_t kShownTextLength = 40;
// Unusable values named one by one in a report; the rest are counted.
constexpr std::size_t kNamedUnusable = 5;

std::string createIfAbsent(const char* table) {
    return std::string("CREATE TABLE IF NOT EXISTS ") + table;
}

// How SQLite keeps the statement that made a table, whatever the IF NOT EXISTS.
std::string storedDefinition(const char* table) {
    return std::string("CREATE TABLE ") + table;
}

// A value as a report shows it: quoted, cut short, control characters replaced, on one line.
std::string shownText(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text.substr(0, kShownTextLength))
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    if (text.size() > kShownTextLength) shown += "...";
    return shown + "\"";
}

// The failure of the last call on db in the player's words where SQLite's would mislead: a full disk
// often comes back as a plain I/O error.
std::string failureText(sqlite3* db) {
    const int rc = sqlite3_extended_errcode(db);
    if ((rc & 0xff) == SQLITE_FULL || ((rc & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC))
        return "the disk is full";
    return sqlite3_errmsg(db);
}

// The checkpointer holds the write lock only for one tiny write, so a blocked write polls finely;
// the coarse second stretch covers another process holding the file, unless `patient` (a bool of the
// store's, or null) says the store is already keeping writes and must not stall the game on a retry.
int waitForWriteLock(void* patient, int attempt) {
    constexpr int kFinePolls = 100;
    constexpr int kCoarsePolls = 100;
    const bool coarse = patient == nullptr || *static_cast<const bool*>(patient);
    if (attempt >= kFinePolls + (coarse ? kCoarsePolls : 0)) return 0;
    std::this_thread::sleep_for(attempt < kFinePolls ? std::chrono::microseconds(50)
                                                     : std::chrono::milliseconds(10));
    return 1;
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What one attempt to open a file found: a usable connection, a damaged or foreign file, or a failure
// that says nothing about the file (locked, no permission, disk error). `empty`: a file to read that
// holds no store yet.
struct Opened {
    SqliteDb db;
    std::string damage;
    std::string failure;
    bool empty = false;
    /// The damage is what the file holds beside the store, not broken pages.
    bool foreign = false;
    /// SQLite's primary result code of the failure.
    int code = SQLITE_OK;
};

Opened fromError(sqlite3* db, int rc) {
    Opened result;
    std::string message = db != nullptr ? failureText(db) : sqlite3_errstr(rc);
    (isDamage(rc) ? result.damage : result.failure) = std::move(message);
    result.code = (db != nullptr ? sqlite3_extended_errcode(db) : rc) & 0xff;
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

// Empty `wrong` when the file holds exactly what the game makes (`empty` when it holds nothing yet);
// otherwise what else it holds. Anything the game did not make is not trusted: a trigger would run inside
// the game's own writes, a view or an index could change what a read or a write does.
int checkSchema(sqlite3* db, std::string* wrong, bool* empty) {
    SqliteStatement objects =
        prepareStatement(db, "SELECT type, name, sql FROM sqlite_master ORDER BY rowid");
    if (!objects) return sqlite3_errcode(db);
    std::optional<std::string> settings;
    std::optional<std::string> setAside;
    std::string foreign;
    int others = 0;
    int rc;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        const std::string type(columnText(objects.get(), 0));
        const std::string name(columnText(objects.get(), 1));
        const std::string sql(columnText(objects.get(), 2));
        // A table's own key index comes with its definition, which is checked below.
        if (type == "index" && name.starts_with("sqlite_autoindex_")) continue;
        if (type == "table" && name == "settings")
            settings = sql;
        else if (type == "table" && name == "set_aside")
            setAside = sql;
        else if (foreign.empty())
            foreign = (type == "index" ? "an " : "a ") + type + " " + shownText(name);
        else
            ++others;
    }
    if (rc != SQLITE_DONE) return rc;
    *empty = !settings && !setAside && foreign.empty();
    if (!foreign.empty())
        *wrong = "it holds " + foreign + " that the game did not make" +
                 (others > 0 ? " (and " + std::to_string(others) + " more)" : "");
    else if (!settings && setAside)
        *wrong = "it holds other tables and no settings table";
    else if (settings && *settings != storedDefinition(kSettingsTable))
        *wrong = "its settings table has other columns or rules than the game's";
    else if (setAside && *setAside != storedDefinition(kSetAsideTable))
        *wrong = "its set_aside table has other columns or rules than the game's";
    return SQLITE_OK;
}

// A store in memory that holds nothing: what a read-only look at a missing or unusable file reads.
Opened emptyInMemory() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK ||
        sqlite3_exec(raw, createIfAbsent(kSettingsTable).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fromError(raw, rc);
    return Opened{std::move(db), {}, {}, true};
}

// file as a URI that tells SQLite the file cannot change while it is open, so that it reads without the
// shared-memory file a log needs (and cannot make where nothing can be written).
std::string unchangingUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : file.native()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri + "?immutable=1";
}

// `unchanging`: read-only, from a place where nobody can write, so nothing can change the file.
Opened openChecked(const std::filesystem::path& file, bool readOnly, bool unchanging = false) {
    sqlite3* raw = nullptr;
    const int flags = unchanging ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                      : readOnly ? SQLITE_OPEN_READONLY
                                 : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const std::string name = unchanging ? unchangingUri(file) : file.native();
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) return fromError(raw, rc);
    sqlite3_busy_handler(raw, waitForWriteLock, nullptr);
    // Until the file is known to be ours, closing must not fold a log into it: a damaged file is
    // kept aside exactly as it was found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // A row of a kind the store does not know breaks the table's CHECK rule; that is one unusable value,
    // set aside by findUnusable like any other, not a damaged file.
    sqlite3_exec(raw, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    std::string verdict;
    rc = queryText(raw, "PRAGMA quick_check(1)", &verdict);
    if (rc != SQLITE_ROW) return fromError(raw, rc);
    sqlite3_exec(raw, "PRAGMA ignore_check_constraints = OFF", nullptr, nullptr, nullptr);
    if (verdict != "ok") return Opened{nullptr, oneLine(std::move(verdict)), {}};
    std::string wrong;
    bool empty = false;
    rc = checkSchema(raw, &wrong, &empty);
    if (rc != SQLITE_OK) return fromError(raw, rc);
    if (!wrong.empty()) return Opened{nullptr, wrong, {}, false, true};
    if (readOnly) return empty ? emptyInMemory() : Opened{std::move(db), {}, {}};

    std::string mode;
    rc = queryText(raw, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_ROW) return fromError(raw, rc);
    if (mode != "wal") return Opened{nullptr, {}, "the file system refuses write-ahead logging"};
    // Autocheckpoints would run inside a game write and stall the frame; WalCheckpointer does them.
    rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr,
                      nullptr);
    // Nothing is written when the file is already ours, so that another process holding the write
    // lock does not keep this one from reading.
    if (rc == SQLITE_OK && empty)
        rc = sqlite3_exec(raw, createIfAbsent(kSettingsTable).c_str(), nullptr, nullptr, nullptr);
    std::string layout;
    if (rc == SQLITE_OK) {
        const int read = queryText(raw, "PRAGMA user_version", &layout);
        rc = read == SQLITE_ROW ? SQLITE_OK : read;
    }
    if (rc == SQLITE_OK && layout != "1") rc = sqlite3_exec(raw, kMarkLayout, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fromError(raw, rc);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Opened{std::move(db), {}, {}};
}

// No log beside the store, or an empty one: the file alone holds every committed write.
bool holdsNoLog(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path log = withSuffix(file, "-wal");
    const auto size = std::filesystem::file_size(log, error);
    if (!error) return size == 0;
    return std::filesystem::symlink_status(log, error).type() == std::filesystem::file_type::not_found;
}

int onCommit(void* checkpointer, sqlite3*, const char*, int logPages) {
    static_cast<WalCheckpointer*>(checkpointer)->logGrew(logPages);
    return SQLITE_OK;
}

constexpr const char* kMoveAside =
    "INSERT INTO set_aside (key, kind, value, why, at)"
    " SELECT key, kind, value, ?2, datetime('now') FROM settings WHERE key = ?1";
constexpr const char* kDropMoved = "DELETE FROM settings WHERE key = ?1";

bool run(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool stepOnce(sqlite3_stmt* statement) {
    const bool done = statement != nullptr && sqlite3_step(statement) == SQLITE_DONE;
    if (statement != nullptr) rewind(statement);
    return done;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& requested, std::string* report,
                                               const KeyKinds& kinds, Access access) {
    std::string ignored;
    if (report == nullptr) report = &ignored;
    report->clear();
    const bool readOnly = access == Access::ReadOnly;
    const auto readAsEmpty = [&](const std::filesystem::path& file) -> std::unique_ptr<SqliteStore> {
        Opened memory = emptyInMemory();
        if (!memory.db) {
            *report = "settings store " + file.string() + " cannot be read (" + memory.failure + ")";
            return nullptr;
        }
        return finishOpen(file, std::move(memory.db), kinds, true, report, {});
    };
    // Absolute, because this SQLite reads names that start with "file:" as URIs.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(requested, error);
    if (error) {
        *report = "settings store " + requested.string() + " cannot be opened (" + error.message() + ")";
        return nullptr;
    }
    if (readOnly) {
        // A look at a store that is not there makes nothing, not even its directory.
        if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found)
            return readAsEmpty(file);
    } else {
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            *report = "settings store " + file.string() + " cannot be created (directory " +
                      file.parent_path().string() + ": " + error.message() + ")";
            return nullptr;
        }
    }

    Opened opened = openChecked(file, readOnly);
    // A store in write-ahead mode is read through a shared-memory file beside it, which a read-only mount
    // does not let anyone make. With no log beside it either, nothing can be missed by reading the file as
    // it stands; a log that holds writes is not passed over.
    if (readOnly && !opened.db && opened.code == SQLITE_CANTOPEN && holdsNoLog(file))
        opened = openChecked(file, true, true);
    std::string kept;
    if (!opened.damage.empty()) {
        const std::string what =
            (opened.foreign ? " is not the game's (" : " is damaged (") + opened.damage + ")";
        if (readOnly) {
            *report = "settings store " + file.string() + what +
                      "; read as defaults, it is kept aside when the game next plays on it";
            return readAsEmpty(file);
        }
        std::string why;
        const auto keptPath = keepAside(file, &why);
        if (!keptPath) {
            *report = "settings store " + file.string() + what + " and could not be kept aside (" + why +
                      "); left as it is";
            return nullptr;
        }
        kept = keptPath->string();
        *report = "settings store " + file.string() + what + "; kept as " + kept + ", starting with defaults";
        opened = openChecked(file, false);
    }
    if (!opened.db) {
        *report = "settings store " + file.string() + " cannot be opened (" + opened.damage + opened.failure +
                  ")" + (kept.empty() ? "" : "; the damaged one was kept as " + kept);
        return nullptr;
    }
    return finishOpen(file, std::move(opened.db), kinds, readOnly, report, kept);
}

std::unique_ptr<SqliteStore> SqliteStore::finishOpen(const std::filesystem::path& file, SqliteDb db,
                                                     const KeyKinds& kinds, bool readOnly,
                                                     std::string* report, const std::string& kept) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, std::move(db), kinds));
    if (!store->read_ || !store->writeInt_ || !store->writeString_ || !store->list_ || !store->reset_ ||
        !store->begin_ || !store->commit_) {
        *report = "settings store " + file.string() + " cannot be opened (" +
                  sqlite3_errmsg(store->db_.get()) + ")" +
                  (kept.empty() ? "" : "; the damaged one was kept as " + kept);
        return nullptr;
    }
    sqlite3_busy_handler(store->db_.get(), waitForWriteLock, &store->patient_);
    store->readOnly_ = readOnly;
    store->findUnusable(report);
    if (readOnly) return store;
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

SqliteStore::SqliteStore(std::filesystem::path file, SqliteDb db, KeyKinds kinds)
    : file_(std::move(file)),
      db_(std::move(db)),
      kinds_(std::move(kinds)),
      read_(prepareStatement(db_.get(), "SELECT kind, value FROM settings WHERE key = ?1")),
      writeInt_(
          prepareStatement(db_.get(),
                           "INSERT INTO settings (key, kind, value) VALUES (?1, 'int', ?2)"
                           " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value")),
      writeString_(
          prepareStatement(db_.get(),
                           "INSERT INTO settings (key, kind, value) VALUES (?1, 'text', ?2)"
                           " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value")),
      list_(prepareStatement(db_.get(), "SELECT key, kind, value FROM settings ORDER BY key")),
      reset_(prepareStatement(db_.get(), "DELETE FROM settings")),
      begin_(prepareStatement(db_.get(), "BEGIN IMMEDIATE")),
      commit_(prepareStatement(db_.get(), "COMMIT")) {}

SqliteStore::~SqliteStore() {
    if (readOnly_) return;
    if (checkpointer_) {
        sqlite3_wal_hook(db_.get(), nullptr, nullptr);
        checkpointer_.reset();
    }
    // Leaves a single file behind for the next launch; nothing depends on it succeeding, so another
    // process holding the file is not waited for.
    sqlite3_busy_handler(db_.get(), nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

std::optional<SqliteStore::Row> SqliteStore::row(std::string_view key) {
    sqlite3_stmt* statement = read_.get();
    bindText(statement, 1, key);
    std::optional<Row> found;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        found = Row{std::string(columnText(statement, 0)), sqlite3_column_type(statement, 1),
                    std::string(columnText(statement, 1)), sqlite3_column_int64(statement, 1)};
    } else if (rc != SQLITE_DONE) {
        reportFailure("read", key);
    }
    rewind(statement);
    return found;
}

// The one rule of what a stored value reads as: every read, get, list and the scan at open use it.
std::optional<std::string> SqliteStore::whyUnusable(std::string_view key, const Row& row,
                                                    std::optional<ValueKind> reading) const {
    const bool isInt = row.kind == "int";
    if (!isInt && row.kind != "text")
        return "is of a kind the store does not know (" + shownText(row.kind) + ")";
    if (isInt) {
        switch (row.type) {
            case SQLITE_INTEGER:
                if (row.number < std::numeric_limits<int>::min() ||
                    row.number > std::numeric_limits<int>::max())
                    return "holds " + row.valueText + ", beyond the range of a saved integer";
                break;
            case SQLITE_FLOAT:
                return "holds the real number " + row.valueText + " where a whole number belongs";
            case SQLITE_TEXT:
                return "holds the text " + shownText(row.valueText) + " where a whole number belongs";
            default:
                return std::string("holds binary data where a whole number belongs");
        }
    } else if (row.type != SQLITE_TEXT) {
        return "holds " + (row.type == SQLITE_BLOB ? std::string("binary data") : row.valueText) +
               " where a string belongs";
    }
    if (const auto expected = kinds_.find(key); expected != kinds_.end()) reading = expected->second;
    if (reading && (*reading == ValueKind::Int) != isInt)
        return isInt ? "holds the integer " + row.valueText + ", but it is read as a string"
                     : "holds the string " + shownText(row.valueText) + ", but it is read as an integer";
    return std::nullopt;
}

void SqliteStore::findUnusable(std::string* report) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = list_.get();
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const std::string key(columnText(statement, 0));
        const Row found{std::string(columnText(statement, 1)), sqlite3_column_type(statement, 2),
                        std::string(columnText(statement, 2)), sqlite3_column_int64(statement, 2)};
        if (auto why = whyUnusable(key, found, std::nullopt))
            waitingAside_.emplace(key, Unusable{key, found.valueText, std::move(*why), false});
    }
    rewind(statement);
    if (waitingAside_.empty()) return;
    std::map<std::string, Unusable, std::less<>> found = waitingAside_;
    const bool moved = !readOnly_ && runFlush(false);
    if (moved) {
        waitingAside_.clear();
    } else {
        nextTry_ = std::chrono::steady_clock::now() + kRetryInterval;
    }
    const std::string fate =
        moved       ? "; moved to its set_aside table, so it reads as absent"
        : readOnly_ ? "; it reads as absent, and the game moves it to the set_aside table when it next plays"
                    : "; it reads as absent and is moved to the set_aside table before any save (" +
                          failureText_ + ")";
    // A file of a million such rows must not make a million lines.
    std::size_t named = 0;
    for (const auto& [key, value] : found) {
        if (named++ == kNamedUnusable) break;
        if (!report->empty()) *report += '\n';
        *report += "settings store " + file_.string() + ": " + shownText(key) + " " + value.why + fate;
    }
    if (found.size() > kNamedUnusable)
        *report += "\nsettings store " + file_.string() + ": and " +
                   std::to_string(found.size() - kNamedUnusable) + " more values the game cannot use" + fate;
}

int SqliteStore::readInt(std::string_view key, int fallback) {
    std::lock_guard lock(mutex_);
    if (const auto kept = kept_.find(key); kept != kept_.end())
        return kept->second.isInt ? kept->second.number : fallback;
    const std::optional<Row> found = row(key);
    if (!found || whyUnusable(key, *found, ValueKind::Int)) return fallback;
    return static_cast<int>(found->number);
}

std::string SqliteStore::readString(std::string_view key, std::string_view fallback) {
    std::lock_guard lock(mutex_);
    if (const auto kept = kept_.find(key); kept != kept_.end())
        return kept->second.isInt ? std::string(fallback) : kept->second.text;
    const std::optional<Row> found = row(key);
    if (!found || whyUnusable(key, *found, ValueKind::String)) return std::string(fallback);
    return found->valueText;
}

SaveResult SqliteStore::writeInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    return keep(key, Kept{true, value, {}, false});
}

SaveResult SqliteStore::writeString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    return keep(key, Kept{false, 0, std::string(value), false});
}

SaveResult SqliteStore::keep(std::string_view key, Kept value) {
    if (readOnly_) return {false, "the store is open for reading only"};
    auto [slot, added] = kept_.try_emplace(std::string(key));
    value.failedBefore = !added && slot->second.failedBefore;
    if (batching_)
        batch_.push_back(
            {std::string(key), value.isInt ? std::to_string(value.number) : value.text, value.isInt});
    slot->second = std::move(value);
    if (batching_) return {false, {}};
    // A disk that refused the last attempt is not tried at every write: the game would stall on it.
    const bool due = failure_.empty() || std::chrono::steady_clock::now() >= nextTry_;
    if (due && flush()) return {};
    ++failed_;
    if (const auto left = kept_.find(key); left != kept_.end()) left->second.failedBefore = true;
    return {false, failure_.empty() ? "the file is busy" : failure_};
}

void SqliteStore::startBatch() {
    std::lock_guard lock(mutex_);
    batching_ = true;
}

void SqliteStore::commitBatch() {
    bool foldLog = false;
    {
        std::lock_guard lock(mutex_);
        batching_ = false;
        foldLog = saveAtCommit_;
        saveAtCommit_ = false;
        commitKept(foldLog);
    }
    if (foldLog) calmMoment();
}

void SqliteStore::commitKept(bool now) {
    const auto writes = static_cast<long long>(batch_.size());
    if (kept_.empty() && waitingAside_.empty()) return;
    // As for a single write: a disk that refused the last attempt is tried again about once a second,
    // unless the app may be stopped any moment (saveNow).
    const bool due = now || failure_.empty() || std::chrono::steady_clock::now() >= nextTry_;
    if (due && flush()) return;
    failed_ += writes;
    batch_.clear();
    for (auto& [key, value] : kept_)
        value.failedBefore = true;
}

bool SqliteStore::flush() {
    if (kept_.empty() && waitingAside_.empty()) return true;
    bool done = runFlush(false);
    if (!done && (failureCode_ & 0xff) != SQLITE_BUSY) {
        // A full disk may still have room in the log file: fold the log back into the database so
        // that the next transaction starts the log over in the space it already has.
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        done = runFlush(false);
    }
    if (done) {
        // Observers run after the commit, on what reads now answer from the file.
        std::map<std::string, Kept, std::less<>> written = std::move(kept_);
        std::vector<BatchWrite> batch = std::move(batch_);
        kept_.clear();
        batch_.clear();
        waitingAside_.clear();
        const bool recovering = !failure_.empty();
        failure_.clear();
        patient_ = true;
        std::set<std::string_view> inBatch;
        for (const BatchWrite& write : batch)
            inBatch.insert(write.key);
        // Values kept from before the batch first, then the batch's writes in the order they were made.
        for (const auto& [key, value] : written) {
            if (value.failedBefore) ++recovered_;
            if (observer_ && !inBatch.contains(key))
                observer_(key, value.isInt ? std::to_string(value.number) : value.text, value.isInt);
        }
        for (const BatchWrite& write : batch)
            if (observer_) observer_(write.key, write.valueText, write.isInt);
        if (recovering && healthObserver_) healthObserver_("");
        return true;
    }
    nextTry_ = std::chrono::steady_clock::now() + kRetryInterval;
    if (kept_.empty()) return false;
    const bool first = failure_.empty();
    failure_ = failureText_;
    patient_ = false;
    for (auto& [key, value] : kept_)
        value.failedBefore = true;
    if (first && healthObserver_) healthObserver_(failure_);
    return false;
}

// One transaction: unusable values moved aside first, so that nothing is written over them, then every
// kept value (or, with clearAll, every key removed). Nothing of it lands unless all of it does.
bool SqliteStore::runFlush(bool clearAll) {
    sqlite3* db = db_.get();
    if (!stepOnce(begin_.get())) {
        failureCode_ = sqlite3_extended_errcode(db);
        failureText_ = failureText(db);
        return false;
    }
    bool done = true;
    if (!waitingAside_.empty()) {
        done = run(db, createIfAbsent(kSetAsideTable).c_str());
        SqliteStatement move = done ? prepareStatement(db, kMoveAside) : nullptr;
        SqliteStatement drop = done ? prepareStatement(db, kDropMoved) : nullptr;
        done = done && move && drop;
        for (auto it = waitingAside_.begin(); done && it != waitingAside_.end(); ++it) {
            bindText(move.get(), 1, it->first);
            bindText(move.get(), 2, it->second.why);
            bindText(drop.get(), 1, it->first);
            done = stepOnce(move.get()) && stepOnce(drop.get());
        }
    }
    if (clearAll) done = done && stepOnce(reset_.get());
    for (auto it = kept_.begin(); done && it != kept_.end(); ++it) {
        sqlite3_stmt* statement = it->second.isInt ? writeInt_.get() : writeString_.get();
        bindText(statement, 1, it->first);
        if (it->second.isInt)
            sqlite3_bind_int(statement, 2, it->second.number);
        else
            bindText(statement, 2, it->second.text);
        done = stepOnce(statement);
    }
    if (done) done = stepOnce(commit_.get());
    failureCode_ = done ? SQLITE_OK : sqlite3_extended_errcode(db);
    failureText_ = done ? "" : failureText(db);
    // The failure's message is kept for the caller; the rollback's own outcome says nothing new.
    if (!done && sqlite3_get_autocommit(db) == 0) run(db, "ROLLBACK");
    return done;
}

void SqliteStore::reportFailure(const char* what, std::string_view key) {
    const std::string line = "settings store " + file_.string() + ": could not " + what + " " +
                             std::string(key) + " (" + failureText(db_.get()) + ")\n";
    std::fputs(line.c_str(), stderr);
}

void SqliteStore::setWriteObserver(WriteObserver observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void SqliteStore::setHealthObserver(HealthObserver observer) {
    std::lock_guard lock(mutex_);
    healthObserver_ = std::move(observer);
}

std::vector<SqliteStore::Entry> SqliteStore::list() {
    std::lock_guard lock(mutex_);
    std::map<std::string, Entry, std::less<>> entries;
    sqlite3_stmt* statement = list_.get();
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key(columnText(statement, 0));
        const Row found{std::string(columnText(statement, 1)), sqlite3_column_type(statement, 2),
                        std::string(columnText(statement, 2)), sqlite3_column_int64(statement, 2)};
        if (!whyUnusable(key, found, std::nullopt))
            entries.emplace(key, Entry{key, found.kind == "int", found.valueText});
    }
    if (rc != SQLITE_DONE) reportFailure("list", "keys");
    rewind(statement);
    for (const auto& [key, value] : kept_)
        entries[key] = Entry{key, value.isInt, value.isInt ? std::to_string(value.number) : value.text};
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (auto& [key, entry] : entries)
        sorted.push_back(std::move(entry));
    return sorted;
}

std::optional<SqliteStore::Entry> SqliteStore::get(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (const auto kept = kept_.find(key); kept != kept_.end()) {
        const Kept& value = kept->second;
        return Entry{std::string(key), value.isInt, value.isInt ? std::to_string(value.number) : value.text};
    }
    const std::optional<Row> found = row(key);
    if (!found || whyUnusable(key, *found, std::nullopt)) return std::nullopt;
    return Entry{std::string(key), found->kind == "int", found->valueText};
}

std::vector<SqliteStore::Unusable> SqliteStore::unusable() {
    std::lock_guard lock(mutex_);
    std::vector<Unusable> all;
    // No set_aside table is no error: nothing was ever kept aside.
    if (SqliteStatement aside =
            prepareStatement(db_.get(), "SELECT key, value, why FROM set_aside ORDER BY rowid")) {
        while (sqlite3_step(aside.get()) == SQLITE_ROW)
            all.push_back({std::string(columnText(aside.get(), 0)), std::string(columnText(aside.get(), 1)),
                           std::string(columnText(aside.get(), 2)), true});
    }
    for (const auto& [key, value] : waitingAside_)
        all.push_back(value);
    return all;
}

SaveResult SqliteStore::reset() {
    std::lock_guard lock(mutex_);
    if (readOnly_) return {false, "the store is open for reading only"};
    kept_.clear();
    batch_.clear();
    if (!runFlush(true)) return {false, failureText_};
    waitingAside_.clear();
    const bool recovering = !failure_.empty();
    failure_.clear();
    patient_ = true;
    if (recovering && healthObserver_) healthObserver_("");
    return {};
}

void SqliteStore::calmMoment() {
    if (checkpointer_) {
        checkpointer_->request();
        return;
    }
    std::lock_guard lock(mutex_);
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SqliteStore::saveNow() {
    {
        std::lock_guard lock(mutex_);
        // Inside a frame its writes land together: they and everything kept go at its commit, then.
        if (batching_) {
            saveAtCommit_ = true;
            return;
        }
    }
    retryNow();
    calmMoment();
}

bool SqliteStore::retryNow() {
    std::lock_guard lock(mutex_);
    return flush() || kept_.empty();
}

SqliteStore::SaveHealth SqliteStore::health() const {
    std::lock_guard lock(mutex_);
    SaveHealth health{failed_, recovered_, {}, kept_.empty() ? std::string() : failure_};
    for (const auto& [key, value] : kept_)
        health.unsaved.push_back(key);
    return health;
}

}  // namespace dash
