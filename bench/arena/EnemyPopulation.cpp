/*
 * Fills the field at start-up by copying a template once per wanted enemy, then holds the number
 * steady: a replacement destroys one object and spawns another. Each spawn takes its place from
 * random draws around the player, repeated until a point lies inside the field and clear of the
 * pillars. The hit and death totals change only through CountHit.
 */
#include "bench/arena/EnemyPopulation.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace dash {

namespace {
// Rejection sampling ends long before this on any sane field; the guard only keeps a field with no room
// (a scene-authoring fault) from hanging the run.
constexpr int kMaxDraws = 10000;
}  // namespace

void EnemyPopulation::onStart() {
    for (int i = 0; i < enemies; ++i)
        SpawnEnemy();
}

void EnemyPopulation::CountHit(bool killed) {
    ++hits_;
    if (killed) ++deaths_;
}

void EnemyPopulation::ReplaceEnemy(Object& dead) {
    world().destroy(dead);
    SpawnEnemy();
}

void EnemyPopulation::SpawnEnemy() {
    const Object* pattern = enemyTemplate.get();
    if (!pattern) {
        log("EnemyPopulation has no enemy template to copy; set enemyTemplate in the scene");
        return;
    }
    Object& made = world().copy(*pattern);
    // The copy is moved before it is activated, so with an inactive template no enemy goes live at
    // the template's own position.
    made.transform().setPosition(spawnPoint());
    made.setActive(true);
}

glm::vec3 EnemyPopulation::spawnPoint() {
    const glm::vec3 centre = player.alive() ? player->transform().position() : glm::vec3(0.f);
    glm::vec3 point = centre;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const float angle = random().range(0.f, glm::two_pi<float>());
        const float distance = random().range(spawnDistanceMin, spawnDistanceMax);
        point = centre + glm::vec3(std::cos(angle) * distance, 0.f, std::sin(angle) * distance);
        point.y = 0.f;
        if (std::abs(point.x) < fieldHalfWidth && std::abs(point.z) < fieldHalfWidth && clearOfPillars(point))
            return point;
    }
    return point;
}

bool EnemyPopulation::clearOfPillars(const glm::vec3& point) const {
    for (const ObjectRef& pillar : pillars) {
        if (!pillar.alive()) continue;
        const glm::vec3 at = pillar->transform().position();
        // Both offsets must be under the clearance to reject a point, so each pillar blocks a
        // square: with 6, offsets of 5 and 7 pass, 5 and 5 do not.
        if (std::abs(point.x - at.x) < pillarClearance && std::abs(point.z - at.z) < pillarClearance)
            return false;
    }
    return true;
}

}  // namespace dash
