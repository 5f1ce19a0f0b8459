#include "game/arena/MoveBullet.h"

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"

namespace dash {

// Once a physics step, so that a bullet flies the same at 60 and at 144 frames a second, and frozen
// time pushes nothing.
void MoveBullet::onFixedStep() {
    RigidBody* body = object().get<RigidBody>();
    if (!body) return;
    body->addForce(object().transform().forward() * speed, Space::World);
}

}  // namespace dash
