/*
 * Walks a world's creation-order list in place, passing over gaps and objects that are no longer
 * alive.
 */
#include "engine/core/LiveObjects.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace dash {

// Works by index and reads the size afresh at each step, so the list may grow and reallocate
// during a walk.
void LiveObjects::Iterator::skip() {
    while (at_ < all_->size() && (!(*all_)[at_] || !(*all_)[at_]->alive()))
        ++at_;
}

std::size_t LiveObjects::size() const {
    return static_cast<std::size_t>(
        std::count_if(all_.begin() + static_cast<std::ptrdiff_t>(from_), all_.end(),
                      [](const Object* object) { return object && object->alive(); }));
}

Object* LiveObjects::front() const {
    const Iterator first = begin();
    DASH_ASSERT(!(first == end()), "front() of a world without live objects: walk objects() or check size()");
    return *first;
}

}  // namespace dash
