/*
 * Runs two loops that meet in waitSeconds: a routine sleeps that long before each spawn, while the
 * frame update shrinks it. At the floor a wave routine takes over and sets the interval itself.
 * phase_ says which of the two may change it.
 */
#include "game/arena/EnemySpawner.h"

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/arena/ArenaScoreboard.h"

namespace dash {

void EnemySpawner::onStart() {
    start(EnemySpawn());
}

void EnemySpawner::onFrame() {
    if (phase_ != Phase::Shrink) return;  // the wave routine runs the wave and the hold
    if (waitSeconds > kIntervalFloor) {
        // From 4 down to 2 at 0.03 a second takes about 67 seconds.
        waitSeconds += deltaTime() * kShrinkPerSecond;
        return;
    }
    // Set before the routine starts, so the next frame cannot begin a second wave.
    phase_ = Phase::Wave;
    start(EnemyWave());
}

Routine EnemySpawner::EnemySpawn() {
    for (;;) {
        co_await seconds(waitSeconds);
        SpawnEnemy();
    }
}

Routine EnemySpawner::EnemyWave() {
    waveSign.object().setActive(true);
    if (auto* board = world().firstActive<ArenaScoreboard>()) board->WaveStarted();
    waitSeconds = kWaveInterval;
    co_await seconds(kWaveSeconds);
    // Has to lie above kIntervalFloor, or the return to Shrink would start another wave at once.
    waitSeconds = kIntervalAfterWave;
    waveSign.object().setActive(false);
    phase_ = Phase::Hold;
    co_await seconds(kHoldSeconds);
    phase_ = Phase::Shrink;
}

void EnemySpawner::SpawnEnemy() {
    const Object* pattern = EnemyTemplate.get();
    if (!pattern) {
        log("EnemySpawner has no enemy template to copy; set EnemyTemplate in the scene");
        return;
    }
    Object& enemy = world().copy(*pattern);
    const float x = random().range(kSpawnXMin, kSpawnXMax);
    const float z = playerPosition->transform().position().z;
    enemy.transform().setPosition({x, kSpawnHeight, z + kSpawnAhead});
    enemy.setActive(true);
}

}  // namespace dash
