/*
 * Checks how a run ends and begins again: the delayed reload after EndGame, the immediate one by
 * RestartCurrentScene, and restartGame, which changes only the time scale. The fixture's scene
 * builder counts loads and notes their times, and the tests read these to tell whether and when a
 * reload happened.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/scene/Scenes.h"
#include "game/runner/FixTimeScaleAfterGameOver.h"
#include "game/runner/GameManager.h"
#include "game/runner/RestartLevel.h"
#include "tests/support/StoreFixture.h"

namespace dash {
namespace {

class RunEnd : public test::StoreFixture {
protected:
    RunEnd() {
        scenes->add("Menu", [](World&) {});
        // Added second, so its scene index is 1. The builder runs again on each load and points
        // manager, restart and fix at the new components, so later calls reach the current scene.
        scenes->add("Runner", [this](World& w) {
            ++loads;
            loadTimes.push_back(w.time());
            Object& object = w.create("GameManager");
            manager = &object.add<GameManager>();
            restart = &object.add<RestartLevel>();
            fix = &object.add<FixTimeScaleAfterGameOver>();
        });
        loadScene(world, "Runner");
        world.runFrame(1.f / 60.f);
    }

    int loads = 0;
    std::vector<double> loadTimes;
    GameManager* manager = nullptr;
    RestartLevel* restart = nullptr;
    FixTimeScaleAfterGameOver* fix = nullptr;
};

TEST_F(RunEnd, EndGameReloadsOnceTwoSecondsAfterTheFirstReport) {
    struct Case {
        const char* what;
        double secondReportAfter;
    };
    for (Case c : {Case{"next frame", 1.0 / 60.0}, Case{"one second later", 1.0}}) {
        SCOPED_TRACE(c.what);
        const int loadsBefore = loads;
        const double first = world.time();
        manager->EndGame();
        run(c.secondReportAfter);
        // If this report restarted the delay, the one-second case would reload at 3 s, outside the
        // 0.025 s tolerance. If it queued a reload of its own, the count would rise by 2 within
        // the run below.
        manager->EndGame();
        run(3.0);
        EXPECT_EQ(loads, loadsBefore + 1);
        EXPECT_NEAR(loadTimes.back() - first, 2.0, 1.5 / 60.0);
    }
}

TEST_F(RunEnd, EndGameWaitsWhileTimeIsFrozen) {
    manager->EndGame();
    world.setTimeScale(0.f);
    // Ten seconds' worth of frames, five times the delay, pass without a load.
    for (int i = 0; i < 600; ++i)
        world.runFrame(1.f / 60.f);
    EXPECT_EQ(loads, 1);
    world.setTimeScale(1.f);
    run(2.1);
    EXPECT_EQ(loads, 2);
}

TEST_F(RunEnd, RestartCurrentSceneReloadsAtOnceWithoutTouchingTime) {
    world.setTimeScale(0.f);
    restart->RestartCurrentScene();
    world.runFrame(1.f / 60.f);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(world.sceneIndex(), 1);
    EXPECT_EQ(world.timeScale(), 0.f);
}

TEST_F(RunEnd, RestartGameOnlySetsTimeBackToOne) {
    for (float before : {0.f, 1.f}) {
        world.setTimeScale(before);
        fix->restartGame();
        EXPECT_EQ(world.timeScale(), 1.f);
        world.runFrame(1.f / 60.f);
        EXPECT_EQ(loads, 1) << "no scene is loaded";
    }
}

}  // namespace
}  // namespace dash
