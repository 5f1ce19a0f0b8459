/*
 * Reloads whichever scene is active by asking the world for its index.
 */
#include "game/runner/RestartLevel.h"

#include "engine/core/World.h"
#include "engine/scene/Scenes.h"

namespace dash {

void RestartLevel::RestartCurrentScene() {
    loadScene(world(), world().sceneIndex());
}

}  // namespace dash
