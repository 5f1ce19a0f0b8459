#pragma once

#include <functional>
#include <string>

namespace dash {

class World;

/// A scene for the world to load at the start of the next frame (engine/scene's `loadScene` makes one
/// from the build's scene list).
struct SceneLoad {
    /// Its build index, its place in the scene list.
    int index = -1;
    std::string name;
    /// Fills the emptied world with the scene's objects.
    std::function<void(World&)> build;
};

}  // namespace dash
