/*
 * Shakes its object with a repeating step timer and a single stop timer, both started by ShakeItt.
 * The position saved there undoes the drift the steps add up to.
 */
#include "game/runner/ShakeCameraa.h"

#include "engine/core/Object.h"
#include "game/runner/ShakeStep.h"

namespace dash {

namespace {
constexpr float kStepInterval = 0.005f;
}

void ShakeCameraa::ShakeItt() {
    cameraInitialPosition = object().transform().position();
    callRepeating("StartCameraShakingg", 0.f, kStepInterval, [this] { StartCameraShakingg(); });
    callAfter("StopCameraShakingg", shakeTime, [this] { StopCameraShakingg(); });
}

void ShakeCameraa::StartCameraShakingg() {
    Transform& placement = object().transform();
    placement.setPosition(shakeStep(placement.position(), shakeMagnetude, random()));
}

void ShakeCameraa::StopCameraShakingg() {
    // Cancels by the name ShakeItt registered, so the two strings must change together.
    cancel("StartCameraShakingg");
    object().transform().setPosition(cameraInitialPosition);
}

}  // namespace dash
