#include "engine/physics/KeptBoundsWorld.h"

#include "engine/physics/BulkBroadphase.h"

namespace dash {

namespace {
// The third user index of a box in this world holds the update revision its bounds were worked out at
// (Bullet counts a revision for every new placement or shape); -1, Bullet's own start, is none yet.
constexpr int kNoBounds = -1;

bool movesByPhysics(const btCollisionObject& box) {
    return box.getInternalType() == btCollisionObject::CO_RIGID_BODY && !box.isStaticOrKinematicObject();
}
}  // namespace

KeptBoundsWorld::KeptBoundsWorld(btDispatcher* dispatcher, BulkBroadphase* broadphase,
                                 btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), broadphase_(*broadphase) {}

void KeptBoundsWorld::updateAabbs() {
    kept_ = workedOut_ = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* box = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !box->isActive()) continue;
        // A body that moves by physics changes its placement inside the step, past Bullet's counting.
        const bool still = !movesByPhysics(*box);
        if (still && box->getUserIndex3() == box->getUpdateRevisionInternal() &&
            broadphase_.keepBounds(box->getBroadphaseHandle())) {
            ++kept_;
            continue;
        }
        updateSingleAabb(box);
        ++workedOut_;
        // Bounds Bullet refused (too large to move) are asked again next time, as Bullet would.
        const bool taken = box->isStaticObject() || box->getActivationState() != DISABLE_SIMULATION;
        box->setUserIndex3(still && taken ? box->getUpdateRevisionInternal() : kNoBounds);
    }
}

}  // namespace dash
