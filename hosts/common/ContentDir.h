#pragma once

#include <filesystem>

namespace dash {

/// Where the game's content/ is: $DASH_CONTENT_DIR, else the installed one beside bin/
/// (share/dashfield/content), else <exe dir>/../../content of a build in the source tree, else ./content.
std::filesystem::path defaultContentDir();

}  // namespace dash
