#pragma once

#include <filesystem>

namespace dash {

/// Where the game keeps its files: $XDG_DATA_HOME/dashfield, else ~/.local/share/dashfield, else the
/// platform's own folder for them (set by setPlatformDataDir), else ./.dashfield.
std::filesystem::path defaultDataDir();

/// The folder a platform without XDG gives an app for its files (a phone's), or empty for none.
using PlatformDataDir = std::filesystem::path (*)();
/// Names the platform's folder for defaultDataDir; asked only where XDG's folders are absent.
void setPlatformDataDir(PlatformDataDir platformDir);

/// The settings store inside a data directory.
std::filesystem::path settingsFile(const std::filesystem::path& dataDir);

}  // namespace dash
