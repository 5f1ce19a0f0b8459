#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/SceneList.h"

namespace dash {

/// The game's scenes in build order, read from the scene files under `contentDir`.
/// On a fault, nullptr and one line in `error` naming file, object and field.
std::shared_ptr<SceneList> loadGameScenes(const std::filesystem::path& contentDir, std::string& error);

}  // namespace dash
