/*
 * Start-up launches a coroutine that waits in game time and then destroys the object carrying this
 * behaviour.
 */
#include "game/common/RemoveFromScene.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

void RemoveFromScene::onStart() {
    start(RemoveAfterTime());
}

Routine RemoveFromScene::RemoveAfterTime() {
    co_await seconds(waitSeconds);
    RemoveObject();
}

void RemoveFromScene::RemoveObject() {
    world().destroy(object());
}

}  // namespace dash
