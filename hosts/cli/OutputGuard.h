#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dash {

/// Refuses, before anything is opened, an output file (`option`'s value) that is one of the settings
/// store's own files: of the store in `dataDir` (empty: none given) and of the player's own store, which
/// is the store of every run without --data-dir.
void refuseOutputOverStore(std::string_view option, const std::string& output,
                           const std::filesystem::path& dataDir);

}  // namespace dash
