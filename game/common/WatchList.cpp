/*
 * Maintains the watched entries between looks: drops dead ones, caches positions and searches by
 * name. Positions and names are read through raw pointers, so forgetGone has to run first.
 */
#include "game/common/WatchList.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace dash {

void WatchList::forgetGone(World& world) {
    // The pointer is only compared, not followed, because its object may be gone.
    std::erase_if(entries_, [&](const Entry& entry) { return world.resolve(entry.ref) != entry.object; });
}

glm::vec3 WatchList::positionOf(Entry& entry) {
    const Transform& transform = entry.object->transform();
    if (!entry.placed || !transform.unchangedSince(entry.seenAt)) {
        entry.seenAt = Transform::placementClock();
        entry.position = transform.position();
        entry.placed = true;
    }
    return entry.position;
}

Object* WatchList::firstNamed(std::string_view name) const {
    for (const Entry& entry : entries_)
        if (entry.object->name() == name && entry.object->activeInHierarchy()) return entry.object;
    return nullptr;
}

}  // namespace dash
