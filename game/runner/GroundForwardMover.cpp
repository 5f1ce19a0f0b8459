#include "game/runner/GroundForwardMover.h"

#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace dash {

namespace {
constexpr float kGroundStep = 1000.f;
}

void GroundForwardMover::onStart() {
    if (Object* found = findObject("Ground"))
        ground = found->ref();
    else
        log("GroundForwardMover: no active object named \"Ground\" in the scene");
}

void GroundForwardMover::onTriggerEnter(const Contact& /*contact*/) {
    if (Object* target = ground.get()) target->transform().translate({0.f, 0.f, kGroundStep}, Space::Self);
}

}  // namespace dash
