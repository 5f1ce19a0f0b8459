#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Colour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Registration.h"

namespace dash {

/// When its object goes away (collected, broken, timed out), pieces fly out from where it was and a
/// ring pops: a host that draws them keeps LookEffects; a scene load clears what its unload left.
class Burst : public Behaviour {
    DASH_COMPONENT(Burst, Behaviour)

    Colour colour = Colour::white();
    /// A second colour, every other piece (sparkles, ribbons).
    Colour accent = Colour::white();
    int pieces = 10;
    /// How fast the pieces fly out, units a second.
    float speed = 5.f;
    /// Size of a piece, units.
    float size = 0.22f;
    /// How long it lasts, game seconds.
    float seconds = 0.6f;
    /// Radius the ring grows to (0: no ring).
    float ring = 1.4f;
    /// When set, the burst goes along with this object (the character that collected the pickup), so it
    /// stays in view instead of falling behind a runner.
    ObjectRef follow;

    static void describe(Fields<Burst>& f) {
        f("colour", &Burst::colour)("accent", &Burst::accent)("pieces", &Burst::pieces)(
            "speed", &Burst::speed)("size", &Burst::size)("seconds", &Burst::seconds)("ring", &Burst::ring)(
            "follow", &Burst::follow);
    }

protected:
    void onDestroy() override;
};

}  // namespace dash
