#pragma once

#include <filesystem>

namespace dash {

/// The folder SDL names for the game's files (SDL_GetPrefPath: a phone's app storage), made if
/// need be; empty when SDL cannot name one.
std::filesystem::path sdlPrefPath();

}  // namespace dash
