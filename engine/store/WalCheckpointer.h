#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/store/SqliteHandles.h"

namespace dash {

/// Copies the write-ahead log back into the database on a thread of its own, so that no game write
/// pays for a checkpoint (passive checkpoints never block the writer) or for starting the log over.
class WalCheckpointer {
public:
    /// Opens a second connection to file and starts the thread; nullptr (and why) if either fails.
    /// restartSql is a tiny write that changes nothing, run once the whole log is in the file.
    static std::unique_ptr<WalCheckpointer> start(const std::filesystem::path& file, const char* restartSql,
                                                  std::string* why);
    /// Stops and joins the thread after any checkpoint under way.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Called by the writer after each commit with the log's size; asks for a checkpoint every so many pages.
    void logGrew(int logPages) noexcept;
    /// Asks for a checkpoint soon.
    void request() noexcept;

private:
    WalCheckpointer(SqliteDb db, SqliteStatement restart, std::string file);
    void run();
    bool checkpoint();
    static int onOwnCommit(void* self, sqlite3*, const char*, int logPages);

    SqliteDb db_;
    SqliteStatement restart_;
    std::string file_;
    int requestedAt_ = 0;               // log size at the last request; writer thread only
    std::atomic<unsigned> commits_{0};  // game commits so far
    bool startedOver_ = false;          // the log holds only our own write...
    unsigned commitsAtStartOver_ = 0;   // ...unless the game committed since
    int ownLogPages_ = 0;
    bool reported_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace dash
