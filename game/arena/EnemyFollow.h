#pragma once

#include "engine/core/Registration.h"
#include "engine/navigation/NavAgent.h"

namespace dash {

/// On every enemy: steers its agent towards the character on the navigation surface, every frame.
class EnemyFollow : public Behaviour {
    DASH_COMPONENT(EnemyFollow, Behaviour)

protected:
    void onStart() override;
    void onFrame() override;

private:
    /// The character's transform, looked up by name at start-up.
    ObjectRef playerObj;
    /// The agent on the enemy's own object.
    Ref<NavAgent> enemyMesh;
    bool reportedAlone_ = false;
};

}  // namespace dash
