#include "game/GameContent.h"

namespace dash {

std::shared_ptr<SceneList> loadGameScenes(const std::filesystem::path& contentDir, std::string& error) {
    error = "no scene files under " + contentDir.string() + " yet";
    return nullptr;
}

}  // namespace dash
