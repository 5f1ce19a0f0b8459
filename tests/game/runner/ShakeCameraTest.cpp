#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/runner/ShakeCamera.h"
#include "game/runner/ShakeCameraa.h"

namespace dash {
namespace {

/// Shakes a camera with `shake` and checks every step and the return; both shakers must pass.
template <class Shaker>
void expectShakeReturnsExactly(void (Shaker::*shake)()) {
    World world;
    Object& camera = world.create("Main Camera");
    const glm::vec3 start{1.3f, 7.77f, -3.1f};
    camera.transform().setPosition(start);
    Shaker& shaker = camera.add<Shaker>();
    world.runFrame(0.004f);
    (shaker.*shake)();

    // Frames shorter than the 0.005 s step interval: at most one step per frame, so each frame's
    // move is one step.
    glm::vec3 previous = start;
    int moves = 0;
    const double end = world.time() + 0.5;
    while (world.time() + 0.004 < end) {
        world.runFrame(0.004f);
        const glm::vec3 now = camera.transform().position();
        EXPECT_LE(std::abs(now.x - previous.x), 0.05f + 1e-6f);
        EXPECT_LE(std::abs(now.y - previous.y), 0.05f + 1e-6f);
        EXPECT_EQ(now.z, start.z);
        moves += now != previous ? 1 : 0;
        previous = now;
    }
    EXPECT_GT(moves, 80);
    for (int frame = 0; frame < 5; ++frame)
        world.runFrame(0.004f);
    EXPECT_EQ(camera.transform().position(), start);  // to the last digit
    for (int frame = 0; frame < 20; ++frame)
        world.runFrame(0.004f);
    EXPECT_EQ(camera.transform().position(), start);  // and the steps have stopped
}

TEST(ShakeCameraTest, StepsStayWithinTheMagnitudeAndTheCameraReturnsExactly) {
    expectShakeReturnsExactly(&ShakeCamera::ShakeIt);
}

TEST(ShakeCameraTest, SecondShakerShakesAndReturnsTheSameWay) {
    expectShakeReturnsExactly(&ShakeCameraa::ShakeItt);
}

}  // namespace
}  // namespace dash
