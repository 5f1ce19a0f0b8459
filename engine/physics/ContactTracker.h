#pragma once

#include <compare>
#include <vector>

#include "engine/core/ObjectRef.h"

namespace dash {

/// Two colliders, the lower id first, so that a pair has one key whatever order Bullet reports it in.
struct ColliderPair {
    ComponentId low = 0;
    ComponentId high = 0;

    static ColliderPair of(ComponentId a, ComponentId b) {
        return a < b ? ColliderPair{a, b} : ColliderPair{b, a};
    }
    friend auto operator<=>(const ColliderPair&, const ColliderPair&) = default;
};

/// Remembers which collider pairs touched in the last step, so that a touch is reported once per entry.
/// Keyed by component ids: a freed body's address can come back for a new one.
class ContactTracker {
public:
    /// True when the pair touched in the last step.
    bool wasTouching(ColliderPair pair) const;
    /// Makes `touching` (sorted, no repeats) the pairs of the last step.
    void replace(std::vector<ColliderPair> touching);
    /// Drops every pair with this collider (it left the world: a later touch is a new entry).
    void forget(ComponentId collider);
    std::size_t size() const { return touching_.size(); }

private:
    std::vector<ColliderPair> touching_;
};

}  // namespace dash
