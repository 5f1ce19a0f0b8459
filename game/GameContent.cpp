/*
 * Passes the content folder and the error text straight to the engine's loader.
 */
#include "game/GameContent.h"

#include "engine/scene/ContentLoader.h"

namespace dash {

std::shared_ptr<SceneList> loadGameScenes(const std::filesystem::path& contentDir, std::string& error) {
    return loadContent(contentDir, error);
}

}  // namespace dash
