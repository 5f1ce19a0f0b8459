#pragma once

#include "engine/core/Registration.h"
#include "game/arena/Shooting.h"

namespace dash {

/// Turns its object about the world's up axis at a steady rate and fires the arena's gun at a fixed
/// period of game time: a player that needs no input and sweeps the whole field.
class TurningShooter : public Behaviour {
    DASH_COMPONENT(TurningShooter, Behaviour)

    Ref<Shooting> gun;
    /// Radians per second of game time; positive turns +x towards -z.
    float turnSpeed = 0.5f;
    /// Game seconds between two shots; the first comes one period after start-up.
    float firePeriod = 0.2f;

    static void describe(Fields<TurningShooter>& f) {
        f("gun", &TurningShooter::gun)("turnSpeed", &TurningShooter::turnSpeed)("firePeriod",
                                                                                &TurningShooter::firePeriod);
    }

protected:
    void onStart() override;
    void onFrame() override;
};

}  // namespace dash
