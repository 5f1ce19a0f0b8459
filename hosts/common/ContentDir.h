#pragma once

#include <filesystem>

namespace dash {

/// Where the game's content/ is: $DASH_CONTENT_DIR, else <exe dir>/../../content, else ./content.
std::filesystem::path defaultContentDir();

}  // namespace dash
