/*
 * Runs a shake on two named timers: one adds a random step every 0.005 seconds, the other ends the
 * shake after shakeTimeDuration and restores the position saved at its start.
 */
#include "game/runner/ShakeCamera.h"

#include "engine/core/Object.h"
#include "game/runner/ShakeStep.h"

namespace dash {

namespace {
constexpr float kStepInterval = 0.005f;
}

void ShakeCamera::ShakeIt() {
    cameraFirstPosition = object().transform().position();
    callRepeating("StartCameraShaking", 0.f, kStepInterval, [this] { StartCameraShaking(); });
    callAfter("StopCameraShaking", shakeTimeDuration, [this] { StopCameraShaking(); });
}

void ShakeCamera::StartCameraShaking() {
    Transform& placement = object().transform();
    placement.setPosition(shakeStep(placement.position(), shakeMagnetudee, random()));
}

void ShakeCamera::StopCameraShaking() {
    // The name must match the one given to callRepeating; the steps have to stop before the
    // position is restored, or a later one would move it again.
    cancel("StartCameraShaking");
    object().transform().setPosition(cameraFirstPosition);
}

}  // namespace dash
