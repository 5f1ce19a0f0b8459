#include <gtest/gtest.h>

#include <memory>

#include "engine/look/Look.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "tests/engine/physics/PhysicsHelpers.h"

namespace dash {
namespace {

using test::kFrame;

Object& plate(World& world, const std::string& name) {
    Object& object = world.create(name);
    object.transform().setLocalScale({2.f, 1.f, 3.f});
    object.add<Look>().mesh = "plane";
    Object& post = world.create("Post", &object);  // a part of the model, standing on the plate
    post.transform().setLocalPosition({0.f, 1.f, 0.f});
    post.add<Look>().mesh = "box";
    return object;
}

void expectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(BoxColliderFit, ColliderAddedWhileRunningFitsTheModel) {
    World world;
    world.runFrame(kFrame);
    Object& object = plate(world, "Gift");
    auto& collider = object.add<BoxCollider>();
    world.runFrame(kFrame);
    // The plane spans x and z; the post (a unit box under the plate's scale) rises 0.5..1.5 above it.
    expectVec(collider.size(), {1.f, 1.5f, 1.f});
    expectVec(collider.center(), {0.f, 0.75f, 0.f});

    // A size set by code right after adding wins over the fit.
    auto& sized = plate(world, "Sized").add<BoxCollider>();
    sized.setSize({4.f, 4.f, 4.f});
    world.runFrame(kFrame);
    expectVec(sized.size(), {4.f, 4.f, 4.f});
}

TEST(BoxColliderFit, LoadedAndCopiedCollidersKeepTheirSize) {
    auto scenes = std::make_shared<SceneList>();
    scenes->add("Plates", [](World& world) {
        Object& object = plate(world, "Loaded");
        object.add<BoxCollider>().setSize({5.f, 6.f, 7.f});
        // A copy made while the scene builds is part of the scene too.
        world.copy(object).setName("CopiedInLoad");
    });
    World world;
    setScenes(world, scenes);
    loadScene(world, "Plates");
    world.runFrame(kFrame);
    Object& loaded = *world.find("Loaded");
    expectVec(loaded.get<BoxCollider>()->size(), {5.f, 6.f, 7.f});
    expectVec(world.find("CopiedInLoad")->get<BoxCollider>()->size(), {5.f, 6.f, 7.f});

    Object& copy = world.copy(loaded);
    world.runFrame(kFrame);
    expectVec(copy.get<BoxCollider>()->size(), {5.f, 6.f, 7.f});
}

}  // namespace
}  // namespace dash
