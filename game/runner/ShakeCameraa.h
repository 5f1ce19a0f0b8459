#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Registration.h"

namespace dash {

/// A second camera shaker, for a user-interface control; it shakes and returns like ShakeCamera.
class ShakeCameraa : public Behaviour {
    DASH_COMPONENT(ShakeCameraa, Behaviour)

    /// Largest offset of one step on x and on y, in scene units.
    float shakeMagnetude = 0.05f;
    /// How long a shake lasts, in game seconds.
    float shakeTime = 0.5f;

    static void describe(Fields<ShakeCameraa>& f) {
        f("shakeMagnetude", &ShakeCameraa::shakeMagnetude)("shakeTime", &ShakeCameraa::shakeTime);
        f.op("ShakeItt", &ShakeCameraa::ShakeItt);
    }

    /// Starts a shake from the object's current position, which is where it returns to.
    void ShakeItt();

private:
    void StartCameraShakingg();
    void StopCameraShakingg();

    glm::vec3 cameraInitialPosition{0.f};
};

}  // namespace dash
