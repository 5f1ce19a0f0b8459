#include "engine/look/Camera.h"

#include "engine/core/World.h"

namespace dash {

void Camera::onLiveChanged(bool live) {
    world().cameraLiveChanged(*this, live);
}

void Camera::onDetached() {
    world().cameraLiveChanged(*this, false);
}

}  // namespace dash
