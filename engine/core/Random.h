#pragma once

#include <cstdint>
#include <random>

namespace dash {

/// The one random source of the game. Only a host seeds it, so a seed replays a run.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}

    /// Starts the sequence again from a seed.
    void seed(std::uint32_t seed) { engine_.seed(seed); }
    /// An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive], both ends reachable.
    float range(float minInclusive, float maxInclusive);
    /// A float in [0, 1], both ends reachable.
    float unit();

private:
    std::mt19937 engine_;
};

}  // namespace dash
