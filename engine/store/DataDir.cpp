#include "engine/store/DataDir.h"

#include <cstdlib>

namespace dash {

namespace {

PlatformDataDir platformDataDir = nullptr;

std::filesystem::path fromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::filesystem::path() : std::filesystem::path(value);
}

}  // namespace

std::filesystem::path defaultDataDir() {
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask: it would move the
    // player's data with the working directory.
    if (auto xdg = fromEnv("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "dashfield";
    if (auto home = fromEnv("HOME"); !home.empty()) return home / ".local" / "share" / "dashfield";
    if (platformDataDir != nullptr)
        if (auto platform = platformDataDir(); !platform.empty()) return platform;
    return std::filesystem::path(".") / ".dashfield";
}

void setPlatformDataDir(PlatformDataDir platformDir) {
    platformDataDir = platformDir;
}

std::filesystem::path settingsFile(const std::filesystem::path& dataDir) {
    return dataDir / "settings.db";
}

}  // namespace dash
