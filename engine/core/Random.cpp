#include "engine/core/Random.h"

namespace dash {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection keeps every value equally likely; the library's distributions differ between
    // standard libraries, and a replay must not depend on which one built the game.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = 0;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float Random::unit() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    constexpr float kTop = static_cast<float>((1u << 24) - 1u);
    return static_cast<float>(engine_() >> 8) / kTop;
}

float Random::range(float minInclusive, float maxInclusive) {
    const float value = minInclusive + (maxInclusive - minInclusive) * unit();
    // Rounding of the sum may step one unit past an end; the range is inclusive, never wider.
    return value < minInclusive ? minInclusive : (value > maxInclusive ? maxInclusive : value);
}

}  // namespace dash
