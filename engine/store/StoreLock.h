#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace dash {

/// Ownership of a store by one game: an advisory lock on the file beside the store, held while the game
/// runs. The kernel lets go of it when the process ends, however it ends, so a killed game never leaves
/// a store locked.
class StoreLock {
public:
    /// What became of an attempt to take the lock.
    enum class Outcome { Taken, HeldByAnother, Failed };

    /// Takes the lock of the store at `storeFile` without waiting, making the directory when needed.
    /// nullptr when another process holds it or it cannot be made; `outcome` says which, `why` says so in
    /// words fit for one line.
    static std::unique_ptr<StoreLock> take(const std::filesystem::path& storeFile, Outcome& outcome,
                                           std::string& why);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    explicit StoreLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace dash
