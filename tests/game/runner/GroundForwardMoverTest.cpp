/*
 * Enters a trigger by hand and checks that the ground jumps 1000 units along its own forward
 * direction each time.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/runner/GroundForwardMover.h"

namespace dash {
namespace {

TEST(GroundForwardMoverTest, EachEntryMovesTheGroundAThousandAlongItsOwnForwardIgnoringScale) {
    World world;
    Object& ground = world.create("Ground");
    // A step taken in scaled space would go 40 times too far along z.
    ground.transform().setLocalScale({3.f, 1.f, 40.f});
    Behaviour& trigger = world.create("GroundTrigger").add<GroundForwardMover>();
    world.runFrame(0.02f);

    trigger.onTriggerEntry(Contact{});
    EXPECT_EQ(ground.transform().position(), glm::vec3(0.f, 0.f, 1000.f));
    trigger.onTriggerEntry(Contact{});
    EXPECT_EQ(ground.transform().position(), glm::vec3(0.f, 0.f, 2000.f));

    ground.transform().setEulerAngles({0.f, 90.f, 0.f});  // the step follows the rotation
    trigger.onTriggerEntry(Contact{});
    // Turned by 90 degrees, forward is +x, so z keeps its 2000.
    EXPECT_NEAR(ground.transform().position().x, 1000.f, 1e-3f);
    EXPECT_NEAR(ground.transform().position().z, 2000.f, 1e-3f);
}

}  // namespace
}  // namespace dash
