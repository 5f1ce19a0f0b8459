#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/core/Tag.h"

namespace dash {

/// Two colliders that began to touch in a fixed step, as physics reports it to the world: handles, ids
/// and tags only, so that the world can check both sides again before anyone hears of it.
struct ContactEvent {
    ObjectRef first;
    ComponentId firstCollider = 0;
    Tag firstTag;
    ObjectRef second;
    ComponentId secondCollider = 0;
    Tag secondTag;
    /// Either collider is a trigger: a trigger entry, else a collision entry.
    bool trigger = false;
};

}  // namespace dash
