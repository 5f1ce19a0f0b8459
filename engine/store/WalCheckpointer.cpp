#include "engine/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <cstdio>
#include <system_error>

namespace dash {

namespace {

constexpr int kBusyTimeoutMs = 1000;

}  // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::filesystem::path& file, std::string* why) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        *why = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // The checkpoint is where WAL mode syncs; NORMAL keeps the file whole through a power cut.
    sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    std::unique_ptr<WalCheckpointer> checkpointer(new WalCheckpointer(std::move(db), file.string()));
    try {
        checkpointer->thread_ = std::thread([self = checkpointer.get()] { self->run(); });
    } catch (const std::system_error& error) {
        *why = error.what();
        return nullptr;
    }
    return checkpointer;
}

WalCheckpointer::WalCheckpointer(SqliteDb db, std::string file) : db_(std::move(db)), file_(std::move(file)) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::request() noexcept {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::run() {
    bool reported = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) return;
        requested_ = false;
        lock.unlock();
        const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // BUSY only means another checkpoint was running; the log is copied back next time.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && !reported) {
            std::fprintf(stderr, "settings store %s: background checkpoint failed (%s); will retry\n",
                         file_.c_str(), sqlite3_errmsg(db_.get()));
            reported = true;
        }
        lock.lock();
    }
}

}  // namespace dash
