#pragma once

#include "engine/ui/Widget.h"

namespace dash {

/// The on-screen slider joystick: the host feeds it the player's drag, the game reads its values.
class Joystick : public Widget {
    DASH_COMPONENT(Joystick, Widget)

    /// Snaps the horizontal value to -1, 0 or 1.
    bool snapX = false;
    /// Limits the stick to horizontal movement.
    bool horizontalOnly = false;
    /// Drawn as a slider (a track with an arrow at each end) rather than a round pad; a stick limited to
    /// horizontal movement is drawn as one either way.
    bool slider = false;

    static void describe(Fields<Joystick>& f) {
        f("snapX", &Joystick::snapX)("horizontalOnly", &Joystick::horizontalOnly)("slider",
                                                                                  &Joystick::slider);
        describePlacement(f);
    }

    /// Horizontal value in -1..1, after snapping.
    float horizontal() const;
    /// Vertical value in -1..1 (0 when horizontal only).
    float vertical() const { return horizontalOnly ? 0.f : vertical_; }
    /// The player's raw deflection, each axis clamped to -1..1.
    void setDeflection(float horizontal, float vertical = 0.f);

private:
    float horizontal_ = 0.f;
    float vertical_ = 0.f;
};

}  // namespace dash
