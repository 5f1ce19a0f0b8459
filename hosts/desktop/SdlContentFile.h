#pragma once

#include <filesystem>
#include <string>

namespace dash {

/// Reads a whole content file through SDL's file streams, which on a phone read out of the app's own
/// package where no file system path reaches; on failure says why in `error`.
bool readSdlContentFile(const std::filesystem::path& file, std::string& bytes, std::string& error);

/// While it lives, the game's content (scene files too) is read through SDL's file streams.
class SdlContentReading {
public:
    SdlContentReading();
    ~SdlContentReading();
    SdlContentReading(const SdlContentReading&) = delete;
    SdlContentReading& operator=(const SdlContentReading&) = delete;
};

}  // namespace dash
