/*
 * Drives the timed spawning that concrete spawners build on. Start-up or a later enable calls the
 * spawner's startWave, whose routine waits and calls spawnOne, which can hand its template to
 * spawnCopy. Disabling stops the routine.
 */
#include "game/runner/WaveSpawner.h"

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace dash {

namespace {
constexpr glm::vec3 kMoneyEuler{88.288f, -184.475f, 0.f};
constexpr glm::vec3 kMoneyScale{9.449301f, 9.863345f, 8.498993f};
constexpr float kObstacleWidthMin = 1.5f;
constexpr float kObstacleWidthMax = 5.f;
}  // namespace

Routine WaveSpawner::wave() {
    for (;;) {
        // The wait comes first, so a spawner that has just been switched on makes nothing for one
        // interval.
        co_await seconds(waitSeconds);
        spawnOne();
    }
}

// Without a template it logs and returns, so the wave carries on and logs again after the next
// wait.
void WaveSpawner::spawnCopy(const ObjectRef& original) {
    const Object* pattern = original.get();
    if (!pattern) {
        log(std::string(componentClass().name) +
            " has no template to copy; set its template field in the scene");
        return;
    }
    Object& made = world().copy(*pattern);
    const float x = random().range(placement_.xMin, placement_.xMax);
    // With the character at z 120 the copy lands at z 170.
    const float z = playerPosition->transform().position().z + kAhead;
    made.transform().setPosition({x, placement_.y, z});
    switch (placement_.finish) {
        case SpawnFinish::None:
            break;
        case SpawnFinish::MoneyPose:
            made.transform().setEulerAngles(kMoneyEuler);
            made.transform().setLocalScale(kMoneyScale);
            break;
        case SpawnFinish::RandomWidth:
            made.transform().setLocalScale({random().range(kObstacleWidthMin, kObstacleWidthMax), 1.f, 1.f});
            break;
    }
    // Switched on last, once position, rotation and scale are set.
    made.setActive(true);
}

void WaveSpawner::onStart() {
    startWave();
}

void WaveSpawner::onEnable() {
    // The first enable comes before start-up, which starts the wave; later ones restart it.
    if (started()) startWave();
}

void WaveSpawner::onDisable() {
    // onEnable starts a new wave, so one left running here would double the copies.
    stopRoutines();
}

}  // namespace dash
