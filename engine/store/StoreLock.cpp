#include "engine/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/store/StoreFiles.h"

namespace dash {

namespace {

// The holder's process number, which it writes into the lock file once it holds it; empty when unknown.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return {};
    std::string pid(text, static_cast<std::size_t>(got));
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

}  // namespace

std::unique_ptr<StoreLock> StoreLock::take(const std::filesystem::path& storeFile, Outcome& outcome,
                                           std::string& why) {
    outcome = Outcome::Failed;
    std::error_code error;
    std::filesystem::create_directories(storeFile.parent_path(), error);
    if (error) {
        why = "settings store " + storeFile.string() + " cannot be created (directory " +
              storeFile.parent_path().string() + ": " + error.message() + ")";
        return nullptr;
    }
    const std::filesystem::path file = withSuffix(storeFile, kLockSuffix);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        why = "settings store " + storeFile.string() + " cannot be locked for this game (" + file.string() +
              ": " + std::strerror(errno) + ")";
        return nullptr;
    }
    // flock, not fcntl: an fcntl lock would be dropped when any other descriptor of the file closes.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        if (cause == EWOULDBLOCK) {
            outcome = Outcome::HeldByAnother;
            const std::string holder = holderOf(fd);
            why = "settings store " + storeFile.string() + " is in use by another game" +
                  (holder.empty() ? "" : " (process " + holder + ")") +
                  "; one game plays on a store at a time";
        } else {
            why = "settings store " + storeFile.string() + " cannot be locked for this game (" +
                  file.string() + ": " + std::strerror(cause) + ")";
        }
        ::close(fd);
        return nullptr;
    }
    // Only for the message a second game prints; the lock holds whether or not this reaches the disk.
    const std::string pid = std::to_string(::getpid());
    [[maybe_unused]] const bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) ==
                                                                       static_cast<ssize_t>(pid.size());
    outcome = Outcome::Taken;
    return std::unique_ptr<StoreLock>(new StoreLock(fd));
}

StoreLock::~StoreLock() {
    ::close(fd_);
}

}  // namespace dash
