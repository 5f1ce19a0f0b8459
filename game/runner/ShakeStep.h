#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Random.h"

namespace dash {

/// One step of a camera shake: x and y each move by up to `magnitude` either way, z stays.
/// Steps add up into a random walk; the shaker puts the camera back when the shake ends.
inline glm::vec3 shakeStep(const glm::vec3& position, float magnitude, Random& random) {
    const float u1 = random.unit();
    const float u2 = random.unit();
    return {position.x + (u1 * magnitude * 2.f - magnitude), position.y + (u2 * magnitude * 2.f - magnitude),
            position.z};
}

}  // namespace dash
