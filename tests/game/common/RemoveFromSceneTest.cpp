/*
 * Checks when RemoveFromScene destroys its object: waitSeconds of game time after start-up, which
 * happens in the first frame run after adding. The refs are taken beforehand so that they can
 * still be asked once the objects are gone. At normal speed a wait of 5 s takes 21 quarter-second
 * frames, one to start and twenty to wait.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/RemoveFromScene.h"

namespace dash {
namespace {

/// Runs quarter-second frames (exact in binary) until `seconds` of real time have passed.
void run(World& world, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 4); ++frame)
        world.runFrame(0.25f);
}

TEST(RemoveFromSceneTest, RemovesItsObjectWithChildrenFiveGameSecondsAfterStartUp) {
    World world;
    Object& coin = world.create("Coin");
    ObjectRef child = world.create("Model", &coin).ref();
    coin.add<RemoveFromScene>().waitSeconds = 5.f;
    const ObjectRef ref = coin.ref();

    run(world, 5.0);  // start-up at 0.25: due at 5.25
    EXPECT_TRUE(ref.alive());
    run(world, 0.25);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(child.alive());
}

TEST(RemoveFromSceneTest, FrozenTimeHoldsTheWait) {
    World world;
    Object& coin = world.create("Coin");
    coin.add<RemoveFromScene>().waitSeconds = 5.f;
    const ObjectRef ref = coin.ref();
    run(world, 2.0);
    world.setTimeScale(0.f);
    // 240 frames pass while game time stays at 2.0, so the rest of the wait runs only after the
    // scale returns to 1: at 5.0 the coin still stands, at 5.25 it is gone.
    run(world, 60.0);
    EXPECT_TRUE(ref.alive());
    world.setTimeScale(1.f);
    run(world, 3.0);
    EXPECT_TRUE(ref.alive());
    run(world, 0.25);
    EXPECT_FALSE(ref.alive());
}

TEST(RemoveFromSceneTest, WaitWrittenRightAfterAddingAtRunTimeIsTheOneUsed) {
    World world;
    run(world, 1.0);
    Object& confetti = world.create("Confetti");
    const ObjectRef ref = confetti.ref();
    confetti.add<RemoveFromScene>().waitSeconds = 5.f;  // added with 0, set in the same step

    run(world, 5.0);  // start-up at 1.25: due at 6.25
    EXPECT_TRUE(ref.alive());
    run(world, 0.25);
    EXPECT_FALSE(ref.alive());
}

}  // namespace
}  // namespace dash
