/*
 * Follows two components through scene loads: a coin whose Burst leaves an effect behind when it
 * is destroyed, and a hint that removes itself from later visits. Both tests share one small scene
 * and load it repeatedly into a World, running a frame after each step so that its effects take
 * hold. Whether bursts are kept depends on the LookEffects service existing in that World, and
 * what counts as a first visit is remembered per World.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/look/Burst.h"
#include "engine/look/LookEffects.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/FirstVisitOnly.h"

namespace dash {
namespace {

constexpr float kFrame = 1.f / 60.f;

// A scene with one coin that bursts and one hint shown on the first visit only.
std::shared_ptr<SceneList> coinScene() {
    auto scenes = std::make_shared<SceneList>();
    scenes->add("Runner", [](World& w) {
        Object& coin = w.create("Coin");
        coin.transform().setPosition({2.f, 6.5f, 50.f});
        coin.add<Burst>().seconds = 0.5f;
        w.create("ControlsHint").add<FirstVisitOnly>();
    });
    return scenes;
}

TEST(LookEffects, ACollectedObjectBurstsWhereItWasUntilItsTimeOrTheNextSceneLoad) {
    World world;
    setScenes(world, coinScene());
    loadScene(world, 0);
    world.runFrame(kFrame);
    // Without a host that draws bursts, nothing is kept.
    world.destroy(*world.find("Coin"));
    world.runFrame(kFrame);
    // findService only looks, while service creates what is not there, so this check must come
    // before the call below.
    EXPECT_EQ(world.findService<LookEffects>(), nullptr);

    LookEffects& effects = world.service<LookEffects>();
    // Brings back the coin destroyed above, this time with the service there to keep its burst.
    loadScene(world, 0);
    world.runFrame(kFrame);
    EXPECT_TRUE(effects.live(world.time()).empty()) << "the unload is not a pickup";
    world.destroy(*world.find("Coin"));
    world.runFrame(kFrame);
    ASSERT_EQ(effects.live(world.time()).size(), 1u);
    EXPECT_EQ(effects.live(world.time()).front().at, glm::vec3(2.f, 6.5f, 50.f));
    // 20 frames are about 0.33 s, inside the coin's 0.5 s; the next 20 bring it to about 0.67 s
    // and past the end.
    for (int i = 0; i < 20; ++i)
        world.runFrame(kFrame);
    EXPECT_EQ(effects.live(world.time()).size(), 1u);
    for (int i = 0; i < 20; ++i)
        world.runFrame(kFrame);
    EXPECT_TRUE(effects.live(world.time()).empty()) << "half a second is over";
}

TEST(LookEffects, AFirstVisitHintShowsOnceAWorldAndNeverOnReloads) {
    World world;
    setScenes(world, coinScene());
    loadScene(world, 0);
    world.runFrame(kFrame);
    EXPECT_NE(world.find("ControlsHint"), nullptr);
    loadScene(world, 0);
    world.runFrame(kFrame);
    EXPECT_EQ(world.find("ControlsHint"), nullptr);

    // A second World has no memory of the first one's visits, as after a restart of the game.
    World nextLaunch;
    setScenes(nextLaunch, coinScene());
    loadScene(nextLaunch, 0);
    nextLaunch.runFrame(kFrame);
    EXPECT_NE(nextLaunch.find("ControlsHint"), nullptr);
}

}  // namespace
}  // namespace dash
