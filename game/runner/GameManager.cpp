/*
 * Lets only the first end report through, then reloads the current scene by name after a delay.
 */
#include "game/runner/GameManager.h"

#include "engine/core/World.h"
#include "engine/scene/Scenes.h"

namespace dash {

void GameManager::EndGame() {
    if (hasEnded) return;
    hasEnded = true;
    callAfter("RestartLevel", 2.f, [this] { RestartLevel(); });
}

void GameManager::RestartLevel() {
    loadScene(world(), world().sceneName());
}

}  // namespace dash
