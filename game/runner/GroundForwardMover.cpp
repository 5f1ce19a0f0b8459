/*
 * Looks the ground up by name once at start, then shifts it along its own z axis at each trigger
 * entry; if none was found, entries change nothing.
 */
#include "game/runner/GroundForwardMover.h"

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "game/common/ObjectNames.h"

namespace dash {

namespace {
constexpr float kGroundStep = 1000.f;
}

void GroundForwardMover::onStart() {
    if (Object* found = findObject(names::kGround))
        ground = found->ref();
    else
        log("GroundForwardMover: no active object named \"Ground\" in the scene");
}

void GroundForwardMover::onTriggerEntry(const Contact& /*contact*/) {
    if (Object* target = ground.get()) target->transform().translate({0.f, 0.f, kGroundStep}, Space::Self);
}

}  // namespace dash
