#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/World.h"

namespace dash {

/// The objects a bot or a behaviour keeps an eye on, in creation order, kept from one look to the next
/// rather than found again among every object: the ones it kept that are still live, then those made
/// since it last looked that pass its test. The test is asked once, when an object is first seen: the
/// game names and tags an object and gives it its parts as it makes it.
class WatchList {
public:
    struct Entry {
        Object* object;
        ObjectRef ref;
        // Where it was when the placement clock read `seenAt`: still so while no placement from it up
        // to its root changed (most of a track sits still).
        glm::vec3 position{0.f};
        std::uint64_t seenAt = 0;
        bool placed = false;
    };

    /// Drops the objects gone and adds those made since the last look for which `keep(object)` holds.
    template <class Keep>
    std::vector<Entry>& look(World& world, Keep keep);

    /// The entry's world position, worked out again only when its placement may have changed.
    static glm::vec3 positionOf(Entry& entry);
    /// The first object of the last look named `name` that is active: what World::find finds, when the
    /// test kept every object of that name (names are given as objects are made).
    Object* firstNamed(std::string_view name) const;

private:
    void forgetGone(World& world);

    std::vector<Entry> entries_;
    std::uint64_t madeSeen_ = 0;
};

template <class Keep>
std::vector<WatchList::Entry>& WatchList::look(World& world, Keep keep) {
    forgetGone(world);
    for (Object* object : world.objectsMadeSince(madeSeen_))
        if (keep(*object)) entries_.push_back({object, object->ref()});
    madeSeen_ = world.objectsMade();
    return entries_;
}

}  // namespace dash
