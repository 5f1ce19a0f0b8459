#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/store/SqliteHandles.h"

namespace dash {

/// Copies the write-ahead log back into the database on a thread of its own, so that no game write
/// pays for a checkpoint. Passive checkpoints never block the writer.
class WalCheckpointer {
public:
    /// Opens a second connection to file and starts the thread; nullptr (and why) if either fails.
    static std::unique_ptr<WalCheckpointer> start(const std::filesystem::path& file, std::string* why);
    /// Stops and joins the thread after any checkpoint under way.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Asks for a checkpoint soon; cheap enough to call from the writer's commit hook.
    void request() noexcept;

private:
    WalCheckpointer(SqliteDb db, std::string file);
    void run();

    SqliteDb db_;
    std::string file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace dash
