#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Pushes its bullet forward by physics for as long as the bullet exists.
class MoveBullet : public Behaviour {
    DASH_COMPONENT(MoveBullet, Behaviour)

    /// The force along the bullet's own forward axis, sustained over game time.
    float speed = 0.f;

    static void describe(Fields<MoveBullet>& f) { f("speed", &MoveBullet::speed); }

protected:
    void onFixedStep() override;
};

}  // namespace dash
