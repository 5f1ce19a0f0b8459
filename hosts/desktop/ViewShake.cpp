#include "hosts/desktop/ViewShake.h"

#include <algorithm>
#include <cmath>

namespace dash {

void ViewShake::advance(float dt) {
    left_ = std::max(0.f, left_ - std::max(dt, 0.f));
    clock_ += dt;
    if (left_ <= 0.f) {
        offset_ = glm::vec3(0.f);
        return;
    }
    // Two quick, unrelated wobbles that die down with the shake.
    const float strength = kAmplitude * left_ / kSeconds;
    offset_ = {strength * std::sin(clock_ * 71.f), strength * std::sin(clock_ * 53.f + 1.3f), 0.f};
}

}  // namespace dash
