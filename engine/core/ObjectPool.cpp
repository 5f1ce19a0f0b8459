/*
 * Objects live in slots and are reached through handles holding a slot index and a generation.
 * Making one reuses a free slot if there is one and appends to two parallel lists, the creation
 * order and the running count; freeing raises the slot's generation, so older handles stop
 * resolving. Both lists change together, and each object remembers its place in them, which lets a
 * free find it without a search.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace dash {

ObjectPool::ObjectPool(World& world) : world_(world) {
    slots_.emplace_back();  // slot 0 stays empty: no live object has index 0
}

ObjectPool::~ObjectPool() {
    clear();
}

Object& ObjectPool::make(std::string name) {
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = std::make_unique<Object>(&world_, std::move(name));
    Object& made = *slot.object;
    made.self_ = ObjectRef(&world_, index, slot.generation);
    made.orderAt_ = order_.size();
    order_.push_back(&made);
    madeBefore_.push_back(made_++);
    return made;
}

Object* ObjectPool::resolve(const ObjectRef& ref) const {
    // Generation 0 is the empty handle, so no slot may ever carry it.
    if (ref.world() != &world_ || ref.generation() == 0 || ref.index() >= slots_.size()) return nullptr;
    const Slot& slot = slots_[ref.index()];
    // An object marked destroyed but not yet freed is already out of reach here.
    if (slot.generation != ref.generation() || !slot.object || !slot.object->alive()) return nullptr;
    return slot.object.get();
}

void ObjectPool::free(const std::vector<Object*>& batch) {
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
        Object& object = **it;
        DASH_ASSERT(order_[object.orderAt_] == &object, "an object freed twice: free each batch once");
        order_[object.orderAt_] = nullptr;
        ++gaps_;
        Slot& slot = slots_[object.self_.index()];
        ++slot.generation;
        // A wrapped counter skips 0, or handles to the next tenant would look empty.
        if (slot.generation == 0) slot.generation = 1;
        freeSlots_.push_back(object.self_.index());
        object.children_.clear();
        slot.object.reset();
    }
    // With 10 places, 5 gaps are left alone and a sixth closes them all, keeping 4.
    if (gaps_ * 2 <= order_.size()) return;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < order_.size(); ++at) {
        if (!order_[at]) continue;
        order_[kept] = order_[at];
        madeBefore_[kept] = madeBefore_[at];
        order_[kept]->orderAt_ = kept;
        ++kept;
    }
    order_.resize(kept);
    madeBefore_.resize(kept);
    gaps_ = 0;
}

void ObjectPool::clear() {
    for (Slot& slot : slots_)
        slot.object.reset();
    order_.clear();
    madeBefore_.clear();
    gaps_ = 0;
}

LiveObjects ObjectPool::madeSince(std::uint64_t count) const {
    // Counts 0, 1, 4 asked for 2 start at the third place.
    const auto first = std::lower_bound(madeBefore_.begin(), madeBefore_.end(), count);
    return LiveObjects(order_, static_cast<std::size_t>(first - madeBefore_.begin()));
}

}  // namespace dash
