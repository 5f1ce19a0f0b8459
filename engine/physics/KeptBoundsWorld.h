#pragma once

#include <btBulletDynamicsCommon.h>

namespace dash {

class BulkBroadphase;

/// Bullet's discrete dynamics world, which works out every box's bounds before each step (the game's
/// rule: nothing asleep is left with stale bounds). A box that does not move by physics and whose
/// placement and shape are as they were when its bounds were last worked out would get the very same
/// bounds: it keeps them, and the broadphase does for it exactly what it does for a box given the
/// bounds it already holds. Pairs, contacts and results are the same to the last bit.
class KeptBoundsWorld : public btDiscreteDynamicsWorld {
public:
    KeptBoundsWorld(btDispatcher* dispatcher, BulkBroadphase* broadphase, btConstraintSolver* solver,
                    btCollisionConfiguration* configuration);

    void updateAabbs() override;

    /// Boxes whose bounds were kept in the last step, and those worked out again (for tests and profiles).
    int keptInLastStep() const { return kept_; }
    int workedOutInLastStep() const { return workedOut_; }

private:
    BulkBroadphase& broadphase_;
    int kept_ = 0;
    int workedOut_ = 0;
};

}  // namespace dash
