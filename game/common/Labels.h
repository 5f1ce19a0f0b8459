#pragma once

#include <string>

namespace dash::labels {

/// The coin label: "Coins : {0}" with the total in plain decimal.
inline std::string coins(int total) {
    return "Coins : " + std::to_string(total);
}
/// The best-distance label: "BEST: {0}".
inline std::string best(int distance) {
    return "BEST: " + std::to_string(distance);
}
/// The runner's distance label: the bare number.
inline std::string distance(int ticks) {
    return std::to_string(ticks);
}

}  // namespace dash::labels
