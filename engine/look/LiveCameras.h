#pragma once

#include <vector>

namespace dash {

class Camera;
class World;

/// The cameras of a world that are live (enabled on an active object), in creation order; kept by the
/// world as a service (`world.service<LiveCameras>()`), told by each camera as it comes and goes.
class LiveCameras {
public:
    /// A camera started or stopped being live.
    void changed(Camera& camera, bool live);
    /// The first live camera in creation order, or nullptr.
    Camera* first() const { return cameras_.empty() ? nullptr : cameras_.front(); }

private:
    std::vector<Camera*> cameras_;  // by component id, which follows creation order
};

/// The camera the game is seen through: the first live camera in creation order, or nullptr.
Camera* mainCamera(const World& world);

}  // namespace dash
