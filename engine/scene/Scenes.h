#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/SceneList.h"

namespace dash {

class World;

/// The build's scene list that a world loads its scenes from: a world service the host sets.
class Scenes {
public:
    void set(std::shared_ptr<const SceneList> list) { list_ = std::move(list); }
    /// The list; an empty one until the host sets it.
    const SceneList& list() const;
    /// The list as the host gave it, for what must hold it until later (a load of the next frame).
    std::shared_ptr<const SceneList> shared() const { return list_; }

private:
    std::shared_ptr<const SceneList> list_;
};

/// Gives the world the build's scene list.
void setScenes(World& world, std::shared_ptr<const SceneList> scenes);
/// The world's scene list (empty until the host sets it).
const SceneList& scenesOf(const World& world);
/// Loads a scene at the start of the next frame; an unknown name or index is reported and ignored.
void loadScene(World& world, std::string_view name);
void loadScene(World& world, int buildIndex);

}  // namespace dash
