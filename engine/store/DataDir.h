#pragma once

#include <filesystem>

namespace dash {

/// Where the game keeps its files: $XDG_DATA_HOME/dashfield, else ~/.local/share/dashfield, else
/// ./.dashfield.
std::filesystem::path defaultDataDir();

/// The settings store inside a data directory.
std::filesystem::path settingsFile(const std::filesystem::path& dataDir);

}  // namespace dash
