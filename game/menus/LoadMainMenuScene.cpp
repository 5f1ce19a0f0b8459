#include "game/menus/LoadMainMenuScene.h"

#include "engine/core/World.h"

namespace dash {

void LoadMainMenuScene::LoadPreviousScene() {
    world().loadScene(world().sceneIndex() - 1);
}

void LoadMainMenuScene::LoadNextScene() {
    world().loadScene(world().sceneIndex() + 1);
}

}  // namespace dash
