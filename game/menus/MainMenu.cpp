/*
 * Starts play by scene index, so the first play scene must directly follow the menu.
 */
#include "game/menus/MainMenu.h"

#include "engine/core/World.h"
#include "engine/scene/Scenes.h"

namespace dash {

void MainMenu::PlayGame() {
    loadScene(world(), world().sceneIndex() + 1);
}

void MainMenu::QuitGame() {
    world().quit();
}

}  // namespace dash
