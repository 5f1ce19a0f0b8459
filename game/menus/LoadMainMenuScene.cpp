/*
 * Steps by index from the active scene, so the list's order decides where each button leads.
 */
#include "game/menus/LoadMainMenuScene.h"

#include "engine/core/World.h"
#include "engine/scene/Scenes.h"

namespace dash {

void LoadMainMenuScene::LoadPreviousScene() {
    loadScene(world(), world().sceneIndex() - 1);
}

void LoadMainMenuScene::LoadNextScene() {
    loadScene(world(), world().sceneIndex() + 1);
}

}  // namespace dash
