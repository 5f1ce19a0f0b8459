#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Registration.h"

namespace dash {

/// Jitters the camera it sits on for a moment and then puts it back exactly where it was.
class ShakeCamera : public Behaviour {
    DASH_COMPONENT(ShakeCamera, Behaviour)

    /// Largest offset of one step on x and on y, in scene units.
    float shakeMagnetudee = 0.05f;
    /// How long a shake lasts, in game seconds.
    float shakeTimeDuration = 0.5f;

    static void describe(Fields<ShakeCamera>& f) {
        f("shakeMagnetudee", &ShakeCamera::shakeMagnetudee)("shakeTimeDuration",
                                                            &ShakeCamera::shakeTimeDuration);
        f.op("ShakeIt", &ShakeCamera::ShakeIt);
    }

    /// Starts a shake from the camera's current position, which is where it returns to.
    void ShakeIt();

private:
    void StartCameraShaking();
    void StopCameraShaking();

    glm::vec3 cameraFirstPosition{0.f};
};

}  // namespace dash
