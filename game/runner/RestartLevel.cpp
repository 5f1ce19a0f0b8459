#include "game/runner/RestartLevel.h"

#include "engine/core/World.h"

namespace dash {

void RestartLevel::RestartCurrentScene() {
    world().loadScene(world().sceneIndex());
}

}  // namespace dash
