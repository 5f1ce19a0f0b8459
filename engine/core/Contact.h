#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/core/Tag.h"

namespace dash {

/// The other side of a trigger or collision entry, as a contact handler sees it.
struct Contact {
    /// The object that carries the other collider.
    ObjectRef other;
    /// The other collider component.
    ComponentId otherCollider = 0;
    /// The other object's tag at the moment of the entry.
    Tag otherTag;
};

}  // namespace dash
