/*
 * Moves the object to its target's position plus `offset`; without a live target it stays put.
 */
#include "engine/look/Follow.h"

#include "engine/core/Object.h"

namespace dash {

void Follow::onLateFrame() {
    if (!target.alive()) return;
    object().transform().setPosition(target.object().transform().position() + offset);
}

}  // namespace dash
