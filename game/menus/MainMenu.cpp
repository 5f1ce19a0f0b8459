#include "game/menus/MainMenu.h"

#include "engine/core/World.h"

namespace dash {

void MainMenu::PlayGame() {
    world().loadScene(world().sceneIndex() + 1);
}

void MainMenu::QuitGame() {
    world().quit();
}

}  // namespace dash
