#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dash {

/// Renames file, with its -wal, -shm and -journal companions, to "<file>.damaged-<local time>" under a
/// name no earlier file holds. Returns the new name of file, or nullopt with why when a rename fails.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file, std::string* why);

}  // namespace dash
