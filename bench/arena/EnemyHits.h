#pragma once

#include "bench/arena/EnemyPopulation.h"
#include "engine/core/Registration.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/arena/EnemyFollow.h"

namespace dash {

/// An enemy's hit counter: every bullet that enters the enemy's hit box counts; at the last hit the enemy
/// dies where it stands (no more chasing, no more hits) and is replaced some seconds later.
class EnemyHits : public Behaviour {
    DASH_COMPONENT(EnemyHits, Behaviour)

    Ref<EnemyPopulation> population;
    /// The enemy's root object, which the population removes and replaces.
    ObjectRef enemy;
    /// The trigger that bullets enter; switched off at death.
    Ref<BoxCollider> hitBox;
    /// Switched off at death: the enemy is no longer steered.
    Ref<EnemyFollow> follow;
    /// Stopped at death: it stands, still an obstacle to the other agents.
    Ref<NavAgent> agent;
    int hitsToDie = 10;
    float removeAfterSeconds = 2.f;

    static void describe(Fields<EnemyHits>& f) {
        f("population", &EnemyHits::population)("enemy", &EnemyHits::enemy)("hitBox", &EnemyHits::hitBox)(
            "follow", &EnemyHits::follow)("agent", &EnemyHits::agent)("hitsToDie", &EnemyHits::hitsToDie)(
            "removeAfterSeconds", &EnemyHits::removeAfterSeconds);
    }

    bool dead() const { return dead_; }
    int hits() const { return hits_; }

protected:
    void onTriggerEntry(const Contact& contact) override;

private:
    void Die();

    int hits_ = 0;
    bool dead_ = false;
};

}  // namespace dash
