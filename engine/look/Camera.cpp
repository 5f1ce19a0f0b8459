/*
 * Tells the world's LiveCameras whenever this camera goes live or stops, and counts detaching as a
 * stop.
 */
#include "engine/look/Camera.h"

#include "engine/core/World.h"
#include "engine/look/LiveCameras.h"

namespace dash {

void Camera::onLiveChanged(bool live) {
    world().service<LiveCameras>().changed(*this, live);
}

void Camera::onDetached() {
    if (LiveCameras* cameras = world().findService<LiveCameras>()) cameras->changed(*this, false);
}

}  // namespace dash
