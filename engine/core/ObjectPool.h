#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LiveObjects.h"
#include "engine/core/ObjectRef.h"

namespace dash {

class Object;
class World;

/// Where a world's objects live: slots with generations, so that a handle (slot, generation) to a
/// freed object is told from its slot's next tenant, and the creation order the world walks.
class ObjectPool {
public:
    explicit ObjectPool(World& world);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// A new object in a free slot, last in creation order.
    Object& make(std::string name);
    /// The object a handle names, or nullptr when its slot holds another generation or nothing.
    Object* resolve(const ObjectRef& ref) const;
    /// The objects not yet freed in creation order, gaps (nullptr) included: the world's own walks.
    const std::vector<Object*>& order() const { return order_; }
    LiveObjects live() const { return LiveObjects(order_); }
    /// How many objects the pool has made, freed ones included.
    std::uint64_t made() const { return made_; }
    /// The live objects made after the first `count` the pool made, in creation order: what a
    /// watcher that read made() earlier has not seen yet, without walking the rest.
    LiveObjects madeSince(std::uint64_t count) const;
    /// Frees a batch, children before their parents, in time linear in the batch: each leaves a gap
    /// in the creation order, and the gaps are closed only once they are half of it.
    void free(const std::vector<Object*>& batch);
    /// Frees every object at once (the world's end).
    void clear();

private:
    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 1;
    };

    World& world_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Object*> order_;
    // Beside each place of the creation order, the count of objects made before that one: it grows
    // along the order, gaps and compaction included.
    std::vector<std::uint64_t> madeBefore_;
    std::uint64_t made_ = 0;
    std::size_t gaps_ = 0;
};

}  // namespace dash
