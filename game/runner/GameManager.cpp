#include "game/runner/GameManager.h"

#include "engine/core/World.h"

namespace dash {

void GameManager::EndGame() {
    if (hasEnded) return;
    hasEnded = true;
    callAfter("RestartLevel", 2.f, [this] { RestartLevel(); });
}

void GameManager::RestartLevel() {
    world().loadScene(world().sceneName());
}

}  // namespace dash
