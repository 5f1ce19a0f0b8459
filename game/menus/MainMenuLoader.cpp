#include "game/menus/MainMenuLoader.h"

#include "engine/core/World.h"

namespace dash {

void MainMenuLoader::MainMenuLoad() {
    world().loadScene(world().sceneIndex() - 1);
}

}  // namespace dash
