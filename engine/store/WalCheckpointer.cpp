#include "engine/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <system_error>

namespace dash {

namespace {

constexpr int kBusyTimeoutMs = 1000;
// About 1 MB of log between checkpoints: each one is short, and the log stays small.
constexpr int kCheckpointPages = 256;
// A checkpoint that the game's writes outran is finished this much later.
constexpr auto kRetryDelay = std::chrono::milliseconds(100);

}  // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::filesystem::path& file,
                                                        const char* restartSql, std::string* why) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        *why = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // In WAL mode the checkpoint is where the syncs happen; NORMAL keeps the file whole through a power cut.
    sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    SqliteStatement restart = prepareStatement(raw, restartSql);
    if (!restart) {
        *why = sqlite3_errmsg(raw);
        return nullptr;
    }
    std::unique_ptr<WalCheckpointer> checkpointer(
        new WalCheckpointer(std::move(db), std::move(restart), file.string()));
    sqlite3_wal_hook(checkpointer->db_.get(), onOwnCommit, checkpointer.get());
    try {
        checkpointer->thread_ = std::thread([self = checkpointer.get()] { self->run(); });
    } catch (const std::system_error& error) {
        *why = error.what();
        return nullptr;
    }
    return checkpointer;
}

WalCheckpointer::WalCheckpointer(SqliteDb db, SqliteStatement restart, std::string file)
    : db_(std::move(db)), restart_(std::move(restart)), file_(std::move(file)) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::logGrew(int logPages) noexcept {
    commits_.fetch_add(1, std::memory_order_relaxed);
    if (logPages < requestedAt_) requestedAt_ = 0;  // the log started over
    if (logPages - requestedAt_ < kCheckpointPages) return;
    requestedAt_ = logPages;
    request();
}

void WalCheckpointer::request() noexcept {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::run() {
    bool unfinished = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto woken = [this] { return requested_ || stopping_; };
        if (unfinished) {
            wake_.wait_for(lock, kRetryDelay, woken);
        } else {
            wake_.wait(lock, woken);
        }
        if (stopping_) return;
        requested_ = false;
        lock.unlock();
        unfinished = !checkpoint();
        lock.lock();
    }
}

int WalCheckpointer::onOwnCommit(void* self, sqlite3*, const char*, int logPages) {
    static_cast<WalCheckpointer*>(self)->ownLogPages_ = logPages;
    return SQLITE_OK;
}

// True when there is nothing left to do until the game writes again.
bool WalCheckpointer::checkpoint() {
    const unsigned commits = commits_.load(std::memory_order_relaxed);
    // Copying our lone write would make the game's next write start the log over itself.
    if (startedOver_ && commits == commitsAtStartOver_) return true;
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc == SQLITE_BUSY) return false;  // another checkpoint was running
    if (rc != SQLITE_OK) {
        if (!reported_) {
            std::fprintf(stderr, "settings store %s: background checkpoint failed (%s); trying again later\n",
                         file_.c_str(), sqlite3_errmsg(db_.get()));
            reported_ = true;
        }
        return true;
    }
    if (logFrames == 0) return true;
    // Frames the game wrote meanwhile are left for the next round.
    if (copiedFrames < logFrames || commits_.load(std::memory_order_relaxed) != commits) return false;
    // The whole log is in the file, so the next write starts the log over, and SQLite syncs the
    // new log header inside that write. Making that write ourselves keeps the sync off the game's thread.
    ownLogPages_ = 0;
    sqlite3_step(restart_.get());
    sqlite3_reset(restart_.get());
    startedOver_ = ownLogPages_ == 1;
    commitsAtStartOver_ = commits;
    return startedOver_;
}

}  // namespace dash
