/*
 * Turns the object each frame by deflection times speed times frame time, so the turning rate does
 * not depend on the frame rate.
 */
#include "game/runner/PlayerRotation.h"

#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace dash {

void PlayerRotation::onFrame() {
    const float h = onScreenJoystick->horizontal();
    object().transform().rotate({0.f, 1.f, 0.f}, sideSpeed * h * deltaTime(), Space::Self);
}

}  // namespace dash
