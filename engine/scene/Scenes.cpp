/*
 * Turns a request for a scene, by name or by build index, into a load the world runs later. Both
 * public loads search the list in the world's Scenes service, log and return when the scene is not
 * there, and otherwise hand a valid index to one shared helper. A world without the service reads
 * as having an empty list.
 */
#include "engine/scene/Scenes.h"

#include <string>

#include "engine/core/NumberText.h"
#include "engine/core/World.h"

namespace dash {

namespace {
// The index must already be found in this world's list. An empty list holds none, so the Scenes
// service exists whenever this runs and owner is not null.
void load(World& world, const SceneList& scenes, int index) {
    // The load happens next frame: the builder holds the list, so a list set meanwhile cannot free it.
    const Scenes* owner = world.findService<Scenes>();
    world.loadScene({index, scenes.at(index).name,
                     [list = owner->shared(), index](World& into) { list->at(index).build(into); }});
}
}  // namespace

const SceneList& Scenes::list() const {
    static const SceneList kNone;
    return list_ ? *list_ : kNone;
}

void setScenes(World& world, std::shared_ptr<const SceneList> scenes) {
    world.service<Scenes>().set(std::move(scenes));
}

const SceneList& scenesOf(const World& world) {
    static const Scenes kNone;
    const Scenes* scenes = world.findService<Scenes>();
    return (scenes ? *scenes : kNone).list();
}

void loadScene(World& world, std::string_view name) {
    const SceneList& scenes = scenesOf(world);
    const int index = scenes.indexOf(name);
    if (index < 0) {
        world.log("cannot load scene \"" + std::string(name) + "\": it is not in the scene list");
        return;
    }
    load(world, scenes, index);
}

void loadScene(World& world, int buildIndex) {
    const SceneList& scenes = scenesOf(world);
    if (!scenes.contains(buildIndex)) {
        world.log("cannot load scene " + numberText(static_cast<long long>(buildIndex)) +
                  ": the scene list has " + numberText(static_cast<long long>(scenes.size())) + " scenes");
        return;
    }
    load(world, scenes, buildIndex);
}

}  // namespace dash
