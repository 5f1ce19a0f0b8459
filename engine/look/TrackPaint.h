#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Registration.h"

namespace dash {

/// Lines painted on the top face of its object's box, drawn by the host as part of the surface (no
/// objects of their own): dashed lines between lanes and stripes across, repeating along the object's
/// length, so that a long track shows its speed. Lengths are in scene units along the object's z.
class TrackPaint : public Component {
    DASH_COMPONENT(TrackPaint, Component)

    Colour lineColour{1.f, 1.f, 1.f, 0.85f};
    /// Lanes across the top face; the lines between them are dashed (1: no lines).
    int lanes = 3;
    float lineWidth = 0.25f;
    float dashLength = 3.f;
    float dashEvery = 8.f;
    Colour stripeColour{1.f, 1.f, 1.f, 0.18f};
    /// A stripe across the whole face every this many units (0: none).
    float stripeEvery = 20.f;
    float stripeWidth = 1.f;

    static void describe(Fields<TrackPaint>& f) {
        f("lineColour", &TrackPaint::lineColour)("lanes", &TrackPaint::lanes)(
            "lineWidth", &TrackPaint::lineWidth)("dashLength", &TrackPaint::dashLength)(
            "dashEvery", &TrackPaint::dashEvery)("stripeColour", &TrackPaint::stripeColour)(
            "stripeEvery", &TrackPaint::stripeEvery)("stripeWidth", &TrackPaint::stripeWidth);
    }
};

}  // namespace dash
