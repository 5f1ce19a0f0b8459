#pragma once

#include <cstdint>
#include <string_view>

namespace dash {

class Object;
class World;

/// A handle to a scene object that knows whether its target still lives (index plus generation).
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(World* world, std::uint32_t index, std::uint32_t generation)
        : world_(world), index_(index), generation_(generation) {}

    /// True while the target exists and has not been destroyed.
    bool alive() const { return get() != nullptr; }
    /// The target, or nullptr when it is gone or the handle is empty.
    Object* get() const;
    /// The target. A dead or empty handle is a fault: a debug build stops; a release build logs it
    /// once and yields a detached stand-in. Where the target may be gone, ask get() or alive().
    Object& object() const;
    Object* operator->() const { return &object(); }
    /// True when the handle names nothing at all (never set).
    bool empty() const { return generation_ == 0; }
    World* world() const { return world_; }
    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_ && a.world_ == b.world_;
    }

private:
    World* world_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

/// Identifies one component for the life of its world (ids are never reused there); 0 is none.
using ComponentId = std::uint64_t;

namespace detail {
/// Logs that a handle was used after its target died (or was never set) and returns a stand-in.
Object& reportDeadObject(World* world, std::string_view what, bool alreadyReported);
}  // namespace detail

}  // namespace dash
