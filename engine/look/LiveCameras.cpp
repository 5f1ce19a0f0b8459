/*
 * Keeps live cameras sorted by component id, so the main camera is the front one, whatever order
 * they were enabled in.
 */
#include "engine/look/LiveCameras.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/look/Camera.h"

namespace dash {

void LiveCameras::changed(Camera& camera, bool live) {
    const auto at = std::lower_bound(cameras_.begin(), cameras_.end(), &camera,
                                     [](const Camera* a, const Camera* b) { return a->id() < b->id(); });
    // Makes repeated reports harmless: with ids 2, 5 and 9 listed, 5 again changes nothing and 7
    // goes before 9.
    const bool listed = at != cameras_.end() && *at == &camera;
    if (live && !listed) cameras_.insert(at, &camera);
    if (!live && listed) cameras_.erase(at);
}

Camera* mainCamera(const World& world) {
    const LiveCameras* cameras = world.findService<LiveCameras>();
    return cameras ? cameras->first() : nullptr;
}

}  // namespace dash
