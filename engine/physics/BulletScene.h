#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulkBroadphase.h"
#include "engine/physics/KeptBoundsWorld.h"

namespace dash {

/// One Bullet dynamics world with the parts we use: a dynamic AABB tree broadphase that takes a load in
/// bulk, bounds kept for boxes that did not move, the sequential impulse solver and earth gravity. The
/// objects in it belong to whoever added them and must leave before it goes.
struct BulletScene {
    BulletScene() { world.setGravity(btVector3(0.f, -9.81f, 0.f)); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    BulkBroadphase broadphase{gContactBreakingThreshold};
    btSequentialImpulseConstraintSolver solver;
    KeptBoundsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace dash
