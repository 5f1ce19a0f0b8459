/*
 * Drives a PlayerRotation with a joystick in one World and checks the turn about y at rest, at
 * full deflection and after release. The three phases share the same body, so each one starts from
 * the angle the last one left.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/runner/PlayerRotation.h"

namespace dash {
namespace {

TEST(PlayerRotationTest, FullRightForOneSecondTurnsNinetyDegreesAndStaysTurned) {
    World world;
    Joystick& stick = world.create("Joystick").add<Joystick>();
    Object& body = world.create("Player");
    auto& turner = body.add<PlayerRotation>();
    turner.onScreenJoystick = Ref<Joystick>(stick);
    turner.sideSpeed = 90.f;

    for (int frame = 0; frame < 10; ++frame)
        world.runFrame(0.02f);
    EXPECT_NEAR(body.transform().eulerAngles().y, 0.f, 1e-4f);  // at rest: no turn

    stick.setDeflection(1.f);
    // Fifty frames of 0.02 s make one second, so 90 degrees per second adds up to 90.
    for (int frame = 0; frame < 50; ++frame)
        world.runFrame(0.02f);
    EXPECT_NEAR(body.transform().eulerAngles().y, 90.f, 1e-3f);

    stick.setDeflection(0.f);
    for (int frame = 0; frame < 50; ++frame)
        world.runFrame(0.02f);
    EXPECT_NEAR(body.transform().eulerAngles().y, 90.f, 1e-3f);
    const glm::vec3 facing = body.transform().forward();  // turned to the right, still level
    EXPECT_NEAR(facing.x, 1.f, 1e-5f);
    EXPECT_NEAR(facing.y, 0.f, 1e-5f);
}

}  // namespace
}  // namespace dash
