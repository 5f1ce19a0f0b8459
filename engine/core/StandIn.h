#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace dash {
class World;
}

namespace dash::detail {

/// The world that stand-ins hand out: one that never runs a frame and has no trace, no store and no
/// sound, so that nothing done through a stand-in reaches a game.
World& standInWorld();

/// A fresh, detached T for one use of a dead handle, so that nothing written through one dead
/// handle is read back through the next. The last few stay alive: an expression that uses two dead
/// handles at once (`a->x = b->y`) never reaches freed memory.
template <class T, class... Args>
T& freshStandIn(Args&&... args) {
    static thread_local std::array<std::unique_ptr<T>, 4> kept;
    static thread_local std::size_t next = 0;
    std::unique_ptr<T>& slot = kept[next++ % kept.size()];
    slot = std::make_unique<T>(std::forward<Args>(args)...);
    return *slot;
}

}  // namespace dash::detail
