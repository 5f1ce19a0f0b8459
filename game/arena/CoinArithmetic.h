#pragma once

#include <cstdint>
#include <limits>

namespace dash::arena {

/// `total + change`, held at the ends of the int range instead of overflowing (a stored total can be
/// anything a damaged or hand-edited store holds).
inline int addSaturating(int total, int change) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + change;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace dash::arena
