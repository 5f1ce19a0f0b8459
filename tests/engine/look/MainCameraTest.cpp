/*
 * Checks which camera counts as the main one while cameras are switched off, deactivated,
 * destroyed and copied. The answer is asked for right after each change, without a frame between,
 * so it must follow the live state at once.
 */
#include <gtest/gtest.h>

#include "engine/look/Camera.h"
#include "engine/look/LiveCameras.h"

namespace dash {
namespace {

TEST(MainCamera, IsTheFirstLiveCameraInCreationOrder) {
    World world;
    EXPECT_EQ(mainCamera(world), nullptr);
    Object& first = world.create("First");
    Camera& one = first.add<Camera>();
    Camera& two = world.create("Second").add<Camera>();
    EXPECT_EQ(mainCamera(world), &one);

    one.setEnabled(false);
    EXPECT_EQ(mainCamera(world), &two);
    one.setEnabled(true);  // back in front: it came first
    EXPECT_EQ(mainCamera(world), &one);

    first.setActive(false);
    EXPECT_EQ(mainCamera(world), &two);
    first.setActive(true);
    world.destroy(first);  // gone for the game at once, before the end of the frame
    EXPECT_EQ(mainCamera(world), &two);
    world.runFrame(1.f / 60.f);
    // Asked again after the frame, when the destroyed object's removal is finished, to show that
    // the clean-up does not change the answer.
    EXPECT_EQ(mainCamera(world), &two);
}

TEST(MainCamera, ACameraOnAnInactiveTemplateCountsOnlyInItsCopies) {
    World world;
    Object& templ = world.create("Template");
    templ.setActive(false);
    templ.add<Camera>();
    EXPECT_EQ(mainCamera(world), nullptr);
    Object& copy = world.copy(templ);
    copy.setActive(true);
    EXPECT_EQ(mainCamera(world), copy.get<Camera>());
}

}  // namespace
}  // namespace dash
