#pragma once

#include <limits>

namespace dash {

/// `total + change`, held at the ends of the int range instead of overflowing: coin totals and
/// counters stop at the largest (or smallest) integer, since the store holds 32-bit values.
constexpr int saturatingAdd(int total, int change) {
    const long long sum = static_cast<long long>(total) + change;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace dash
