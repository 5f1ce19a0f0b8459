/*
 * Finds the obstacle spawner's object by name at start and lowers its `waitSeconds` at each
 * trigger entry.
 */
#include "game/runner/IncreaseObstacleSpawner.h"

#include "engine/core/Object.h"
#include "game/common/ObjectNames.h"
#include "game/runner/ObstacleManager.h"

namespace dash {

void IncreaseObstacleSpawner::onStart() {
    if (Object* found = findObject(names::kObstacleManager))
        obstacleManager = found->ref();
    else
        log("IncreaseObstacleSpawner: no active object named \"ObstacleManager\" in the scene");
}

void IncreaseObstacleSpawner::onTriggerEntry(const Contact& /*contact*/) {
    const Object* target = obstacleManager.get();
    ObstacleManager* spawner = target ? target->get<ObstacleManager>() : nullptr;
    if (!spawner) {
        log("IncreaseObstacleSpawner: no ObstacleManager on the object named \"ObstacleManager\"; interval "
            "unchanged");
        return;
    }
    // Single precision throughout: where the steps stop (0.25, 0.35, 0.39999992...) depends on it.
    const float w = spawner->waitSeconds;
    log(w);
    if (w == 0.3f) spawner->waitSeconds = 0.25f;
    // As a double, 0.4f lies just above 0.4, so it still takes a step: 0.5 goes to 0.4, then 0.3f,
    // which the line above turns into 0.25 on the next entry.
    if (static_cast<double>(w) > 0.4) spawner->waitSeconds = w - 0.1f;
}

}  // namespace dash
