#pragma once

#include "engine/core/Registration.h"
#include "engine/ui/Joystick.h"

namespace dash {

/// Turns its object about its own vertical axis while the on-screen joystick is pushed sideways.
class PlayerRotation : public Behaviour {
    DASH_COMPONENT(PlayerRotation, Behaviour)

    /// The control whose horizontal value drives the turn.
    Ref<Joystick> onScreenJoystick;
    /// Set in the scene; the turn does not read it.
    ObjectRef playerRotation;
    /// Degrees per second at full deflection.
    float sideSpeed = 0.f;

    static void describe(Fields<PlayerRotation>& f) {
        f("onScreenJoystick", &PlayerRotation::onScreenJoystick)(
            "playerRotation", &PlayerRotation::playerRotation)("sideSpeed", &PlayerRotation::sideSpeed);
    }

protected:
    void onFrame() override;
};

}  // namespace dash
