#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace dash {

/// What SQLite keeps beside a database, under its name with these endings: the log, its shared memory
/// and the rollback journal. A companion left behind would be read as part of a store made at that name.
inline constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};
/// The ending of the file beside a store whose lock says which game owns it.
inline constexpr std::string_view kLockSuffix = ".lock";

/// `file` with `suffix` added to its name.
std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix);

/// Every file that belongs to the store at `file`: the database, its companions and its lock.
std::vector<std::filesystem::path> storeFiles(const std::filesystem::path& file);

/// The file of the store at `storeFile` that writing to `output` would write over (the same path once
/// links are resolved, or the same file under another name); nullopt when it is none of them.
std::optional<std::filesystem::path> storeFileAt(const std::filesystem::path& output,
                                                 const std::filesystem::path& storeFile);

}  // namespace dash
