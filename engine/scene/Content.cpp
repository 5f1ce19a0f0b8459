/*
 * Gathers parsed scenes, and the material and clip names they share, into one content, then hands
 * that content to worlds. Add all scenes before calling sceneListOf: its builders refer to
 * elements of the stored vector, which a later add may move.
 */
#include "engine/scene/Content.h"

#include "engine/core/World.h"
#include "engine/look/LookLibraries.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"

namespace dash {

Content::Content()
    : materials_(std::make_shared<MaterialLibrary>("material")),
      clips_(std::make_shared<AnimationLibrary>("animation clip")) {}

bool Content::add(SceneDescription scene, std::string& error) {
    // Declared into copies first, so that a refused scene leaves nothing of itself behind.
    MaterialLibrary materials = *materials_;
    AnimationLibrary clips = *clips_;
    for (const Material& material : scene.materials)
        if (!materials.declare(material, scene.fileName, error)) return false;
    for (const AnimationClip& clip : scene.animations)
        if (!clips.declare(clip, scene.fileName, error)) return false;
    *materials_ = std::move(materials);
    *clips_ = std::move(clips);
    // Reached only once both libraries have accepted the scene's names; its position here is its
    // build index.
    scenes_.push_back(std::move(scene));
    return true;
}

std::shared_ptr<const SceneList> sceneListOf(const std::shared_ptr<const Content>& content) {
    auto list = std::make_shared<SceneList>();
    // The captured pointer keeps the vector alive that the captured scene reference points into,
    // so a builder can run long after this function returns.
    for (const SceneDescription& scene : content->scenes())
        list->add(scene.name, [content, &scene](World& world) { buildScene(scene, world); });
    list->setOpening(content->opening());
    return list;
}

void useLooksOf(World& world, const std::shared_ptr<const Content>& content) {
    world.service<LookLibraries>().use({content, &content->materials()}, {content, &content->clips()});
}

void playContent(World& world, const std::shared_ptr<const Content>& content) {
    setScenes(world, sceneListOf(content));
    useLooksOf(world, content);
}

}  // namespace dash
