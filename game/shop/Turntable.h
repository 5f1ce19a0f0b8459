#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Turns its object slowly about the world's up axis, so that a preview shows every side.
class Turntable : public Behaviour {
    DASH_COMPONENT(Turntable, Behaviour)

    float degreesPerSecond = 30.f;

    static void describe(Fields<Turntable>& f) { f("degreesPerSecond", &Turntable::degreesPerSecond); }

protected:
    void onFrame() override;
};

}  // namespace dash
