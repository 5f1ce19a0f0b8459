#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Registration.h"

namespace dash {

/// The view into the scene; the host draws from the main camera (`mainCamera(world)`), the first live one.
class Camera : public Component {
    DASH_COMPONENT(Camera, Component)

    Colour background{0.53f, 0.78f, 0.96f, 1.f};
    float fieldOfView = 60.f;
    /// True: the background is that one colour edge to edge (the shop), not a sky graded from it.
    bool plainBackground = false;

    static void describe(Fields<Camera>& f) {
        f("background", &Camera::background)("fieldOfView", &Camera::fieldOfView)("plainBackground",
                                                                                  &Camera::plainBackground);
    }

protected:
    void onLiveChanged(bool live) override;
    void onDetached() override;
};

}  // namespace dash
