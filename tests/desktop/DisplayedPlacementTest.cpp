/*
 * Checks where objects are drawn against where the game has them, using a foot that strides as the
 * child of a runner that leans. The fixture moves the runner by hand, runs one world frame and
 * then begins the placement, in that order for each frame. The tests then compare the drawn
 * matrices with the transforms, or with the same matrices before a pause.
 */
#if defined(DASH_HAS_DESKTOP)

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/look/Motion.h"
#include "hosts/desktop/DisplayedPlacement.h"

namespace dash {
namespace {

constexpr float kFrame = 1.f / 60.f;

class DisplayedPlacementTest : public ::testing::Test {
protected:
    DisplayedPlacementTest() : runner(world.create("Player")), foot(world.create("Foot", &runner)) {
        foot.transform().setLocalPosition({0.3f, -0.5f, 0.f});
        Motion& stride = foot.add<Motion>();
        stride.unitsPerCycle = 4.f;
        stride.phase = 0.25f;  // a quarter cycle in: the swing is at its widest
        stride.swing = {0.f, 0.f, 0.5f};
        Motion& body = runner.add<Motion>();
        body.leanDegrees = 20.f;
        body.leanAtSpeed = 6.f;
    }
    // Moves the runner by `step` each frame for `frames` frames, as the game would.
    void run(glm::vec3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            runner.transform().setPosition(runner.transform().position() + step);
            world.runFrame(kFrame);
            placement.begin(world);
        }
    }
    glm::vec3 drawnFoot() { return glm::vec3(placement.of(foot)[3]); }

    // Declared first because both objects are created in it, and members are built in this order.
    World world;
    Object& runner;
    Object& foot;
    DisplayedPlacement placement;
};

TEST_F(DisplayedPlacementTest, TheStrideFollowsTheDistanceRunAndTheWorldNeverMoves) {
    run({0.f, 0.f, 0.f}, 2);
    EXPECT_NEAR(drawnFoot().z, 0.5f, 1e-4f) << "standing still, the cycle holds where it is";
    run({0.f, 0.f, 0.1f}, 20);  // two units: half a stride
    const glm::vec3 placed = foot.transform().position();
    // Two of the four units in a cycle take the phase from 0.25 to 0.75, the other end of the
    // swing: 0.5 becomes -0.5.
    EXPECT_NEAR(drawnFoot().z - placed.z, -0.5f, 1e-3f);
    EXPECT_NEAR(placed.x, 0.3f, 1e-5f) << "the foot's own placement is the game's and stays as it was";
    EXPECT_NEAR(placed.z, 2.f, 1e-4f);
}

TEST_F(DisplayedPlacementTest, LeansIntoSidewaysSpeedAndHoldsWhileTheGameIsPaused) {
    run({0.1f, 0.f, 0.f}, 60);  // 6 units a second to the right: full lean
    const glm::vec3 up = glm::vec3(placement.of(runner)[1]);
    // At the full 20 degrees the up axis has an x of sin 20, about 0.34.
    EXPECT_GT(up.x, 0.3f) << "the top leans towards the turn";
    const glm::vec3 before = drawnFoot();
    world.setTimeScale(0.f);
    run({0.f, 0.f, 0.f}, 30);
    EXPECT_EQ(drawnFoot(), before) << "no game time, no motion";
}

}  // namespace
}  // namespace dash

#endif
