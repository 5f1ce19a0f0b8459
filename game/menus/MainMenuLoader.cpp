/*
 * Goes back by scene index, so the menu must directly precede this scene.
 */
#include "game/menus/MainMenuLoader.h"

#include "engine/core/World.h"
#include "engine/scene/Scenes.h"

namespace dash {

void MainMenuLoader::MainMenuLoad() {
    loadScene(world(), world().sceneIndex() - 1);
}

}  // namespace dash
