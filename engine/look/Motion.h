#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Registration.h"

namespace dash {

/// Movement that is only seen: the host draws its object (and what hangs under it) moved by it, while
/// the object's own placement, its physics and the game never change. A cycle runs with time, with the
/// distance its topmost parent travels forward, or both: a stride, a bob, an idle sway.
class Motion : public Component {
    DASH_COMPONENT(Motion, Component)

    /// Cycles a second of game time.
    float cyclesPerSecond = 0.f;
    /// Units of forward travel (z) of the topmost parent per cycle; 0: travel does not drive it.
    float unitsPerCycle = 0.f;
    /// Where in its cycle this object starts, 0..1 (0.5: the opposite foot).
    float phase = 0.f;
    /// Offset in the parent's axes, times sin of the cycle: a swing to and fro.
    glm::vec3 swing{0.f};
    /// Offset in the parent's axes, times |sin| of the cycle: a lift on every step.
    glm::vec3 bounce{0.f};
    /// Turn about `turnAxis` (own axes) of `turnDegrees` times sin of the cycle.
    glm::vec3 turnAxis{1.f, 0.f, 0.f};
    float turnDegrees = 0.f;
    /// A steady spin about `spinAxis` (own axes), in degrees a second of game time.
    glm::vec3 spinAxis{0.f, 1.f, 0.f};
    float spinDegreesPerSecond = 0.f;
    /// Grows and shrinks by this share of its size, times sin of the cycle.
    float pulse = 0.f;
    /// Leans (about its forward axis) into its topmost parent's sideways speed, up to this many degrees.
    float leanDegrees = 0.f;
    /// The sideways speed in units a second that gives the full lean.
    float leanAtSpeed = 8.f;

    static void describe(Fields<Motion>& f) {
        f("cyclesPerSecond", &Motion::cyclesPerSecond)("unitsPerCycle", &Motion::unitsPerCycle)(
            "phase", &Motion::phase)("swing", &Motion::swing)("bounce", &Motion::bounce)(
            "turnAxis", &Motion::turnAxis)("turnDegrees", &Motion::turnDegrees)(
            "spinAxis", &Motion::spinAxis)("spinDegreesPerSecond", &Motion::spinDegreesPerSecond)(
            "pulse", &Motion::pulse)("leanDegrees", &Motion::leanDegrees)("leanAtSpeed",
                                                                          &Motion::leanAtSpeed);
    }

    /// What the host that draws the motion keeps from frame to frame.
    struct Drawn {
        bool seen = false;
        double travelled = 0;
        float lean = 0.f;
        glm::vec3 rootPosition{0.f};
        double at = 0;
    };
    Drawn drawn;
};

}  // namespace dash
