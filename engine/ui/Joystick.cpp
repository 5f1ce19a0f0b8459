/*
 * Stores both axes clamped to -1..1, with NaN as 0, and snaps the horizontal one only when it is
 * read.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

namespace dash {

namespace {
constexpr float kSnapDeadZone = 0.1f;

float clampAxis(float value) {
    return std::isnan(value) ? 0.f : std::clamp(value, -1.f, 1.f);
}
}  // namespace

float Joystick::horizontal() const {
    if (!snapX) return horizontal_;
    // When snapping, 0.05 reads as 0 and -0.5 as -1.
    if (std::abs(horizontal_) < kSnapDeadZone) return 0.f;
    return horizontal_ > 0.f ? 1.f : -1.f;
}

void Joystick::setDeflection(float horizontal, float vertical) {
    horizontal_ = clampAxis(horizontal);
    vertical_ = clampAxis(vertical);
}

}  // namespace dash
