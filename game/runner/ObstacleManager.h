#pragma once

#include "engine/core/Registration.h"
#include "game/runner/WaveSpawner.h"

namespace dash {

/// Places an obstacle of random width 50 ahead of the character once per interval.
class ObstacleManager : public WaveSpawner {
    DASH_COMPONENT(ObstacleManager, WaveSpawner)

    /// The object copied at each spawn.
    ObjectRef obstacleTemplate;

    static void describe(Fields<ObstacleManager>& f) {
        f("obstacleTemplate", &ObstacleManager::obstacleTemplate)(
            "waitSeconds", &ObstacleManager::waitSeconds)("playerPosition", &ObstacleManager::playerPosition);
    }

    ObstacleManager() : WaveSpawner({-6.5f, 6.f, 6.5f, SpawnFinish::RandomWidth}) {}
    ObstacleManager(const ObstacleManager&) = default;

protected:
    void startWave() override { start(ObstacleWave()); }
    void spawnOne() override { SpawnObstacle(); }

private:
    Routine ObstacleWave() { return wave(); }
    void SpawnObstacle() { spawnCopy(obstacleTemplate); }
};

}  // namespace dash
