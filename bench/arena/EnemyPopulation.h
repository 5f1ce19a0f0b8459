#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Registration.h"

namespace dash {

/// Keeps a fixed number of enemies on the field: copies of the template at random points around the
/// player at start-up, each dead one replaced by a fresh copy when it is removed. Counts hits and deaths.
class EnemyPopulation : public Behaviour {
    DASH_COMPONENT(EnemyPopulation, Behaviour)

    ObjectRef enemyTemplate;
    ObjectRef player;
    int enemies = 200;
    /// A new enemy stands this far from the player, uniform in distance (not in area).
    float spawnDistanceMin = 30.f;
    float spawnDistanceMax = 50.f;
    /// Spawn points keep |x| and |z| below this (the floor's edge less a margin).
    float fieldHalfWidth = 49.f;
    /// Spawn points keep at least this far from each pillar's centre along x or along z.
    float pillarClearance = 6.f;
    std::vector<ObjectRef> pillars;

    static void describe(Fields<EnemyPopulation>& f) {
        f("enemyTemplate", &EnemyPopulation::enemyTemplate)("player", &EnemyPopulation::player)(
            "enemies", &EnemyPopulation::enemies)("spawnDistanceMin", &EnemyPopulation::spawnDistanceMin)(
            "spawnDistanceMax", &EnemyPopulation::spawnDistanceMax)("fieldHalfWidth",
                                                                    &EnemyPopulation::fieldHalfWidth)(
            "pillarClearance", &EnemyPopulation::pillarClearance)("pillars", &EnemyPopulation::pillars);
    }

    /// A bullet hit a living enemy; `killed` when it was that enemy's last.
    void CountHit(bool killed);
    /// Removes a dead enemy and puts a new one on the field in its stead.
    void ReplaceEnemy(Object& dead);

    std::int64_t hits() const { return hits_; }
    std::int64_t deaths() const { return deaths_; }

protected:
    void onStart() override;

private:
    void SpawnEnemy();
    glm::vec3 spawnPoint();
    bool clearOfPillars(const glm::vec3& point) const;

    std::int64_t hits_ = 0;
    std::int64_t deaths_ = 0;
};

}  // namespace dash
