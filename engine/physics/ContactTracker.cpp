/*
 * Keeps the last step's touching pairs in a sorted vector for binary search; replacing relies on
 * the caller's order, and forgetting a collider preserves it.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace dash {

bool ContactTracker::wasTouching(ColliderPair pair) const {
    return std::binary_search(touching_.begin(), touching_.end(), pair);
}

void ContactTracker::replace(std::vector<ColliderPair> touching) {
    touching_ = std::move(touching);
}

void ContactTracker::forget(ComponentId collider) {
    std::erase_if(touching_, [collider](const ColliderPair& pair) {
        return pair.low == collider || pair.high == collider;
    });
}

}  // namespace dash
