/*
 * Turns its object by speed times frame time, whatever the frame rate.
 */
#include "game/shop/Turntable.h"

#include "engine/core/Object.h"

namespace dash {

void Turntable::onFrame() {
    object().transform().rotate({0.f, 1.f, 0.f}, degreesPerSecond * deltaTime(), Space::World);
}

}  // namespace dash
