#include "game/arena/MoveBullet.h"

#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace dash {

void MoveBullet::onFrame() {
    RigidBody* body = object().get<RigidBody>();
    if (!body) return;
    // The force is held for this frame's share of a physics step: frames between two steps add up to
    // one step's worth, so a bullet flies the same at 60 and at 144 frames a second, and a frame of
    // frozen time pushes nothing.
    const auto share = static_cast<float>(static_cast<double>(deltaTime()) / PhysicsWorld::kFixedStep);
    body->addForce(object().transform().forward() * speed * share, Space::World);
}

}  // namespace dash
