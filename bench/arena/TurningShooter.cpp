/*
 * A repeating timer fires the gun, while each frame turns the object by an angle scaled to that
 * frame's duration.
 */
#include "bench/arena/TurningShooter.h"

#include <glm/trigonometric.hpp>

#include "engine/core/Object.h"

namespace dash {

void TurningShooter::onStart() {
    callRepeating("Fire", firePeriod, firePeriod, [this] { gun->Shoot(); });
}

void TurningShooter::onFrame() {
    object().transform().rotate({0.f, 1.f, 0.f}, glm::degrees(turnSpeed * deltaTime()), Space::World);
}

}  // namespace dash
