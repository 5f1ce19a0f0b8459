/*
 * Checks the world's clock and what waits on it: timed calls, routines that wait, the time scale,
 * and what happens to all of these when their object goes. Time moves when a test runs frames, so
 * results are exact and do not depend on the machine's speed. Callbacks write into the test's
 * local variables, which are read once the frames have run.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "tests/support/Probe.h"

namespace dash {
namespace {

using test::Probe;
using test::runFor;

// Counts the waits that have ended. The loop has no exit of its own, so it goes on until its
// object is gone. waitSeconds is read anew for every wait, so a test has to set it before the
// first frame for the first wait to use it.
class Waiter : public Behaviour {
    DASH_COMPONENT(Waiter, Behaviour)
    float waitSeconds = 1.f;
    int steps = 0;
    double lastStepTime = -1;
    void onStart() override { start(Loop()); }

private:
    Routine Loop() {
        for (;;) {
            co_await seconds(waitSeconds);
            ++steps;
            lastStepTime = world().time();
        }
    }
};

// Runs one frame so that the probe has started before a test makes timed calls. The frame is the
// whole world's: a Waiter made earlier starts in it too.
Probe& startedProbe(World& world) {
    auto& probe = world.create("p").add<Probe>();
    world.runFrame(1.f / 60.f);
    return probe;
}

TEST(Time, RepeatingCallAtZeroThenEveryHalfSecondHasFiredThreeTimesAt1Point1) {
    World world;
    Probe& probe = startedProbe(world);
    std::vector<double> times;
    probe.callRepeating("Distance", 0.f, 0.5f, [&] { times.push_back(world.time()); });
    const double started = world.time();
    runFor(world, 1.1);
    // Due at 0, 0.5 and 1.0 seconds after the call; the next, at 1.5, lies beyond 1.1.
    ASSERT_EQ(times.size(), 3u);
    EXPECT_LE(times[0], started + 1.0 / 60.0 + 1e-9) << "delay 0 fires in the next due pass";
    runFor(world, 600.0 - 1.1);
    // Absolute due times: after ten minutes the count is exact, with no drift from frame rounding.
    const double elapsed = world.time() - started;
    // The call at 0 adds the one: 600 seconds would give 1200 + 1 = 1201. The 1e-9 keeps a
    // quotient a hair under a whole number from being cut down to the one below.
    EXPECT_EQ(times.size(), static_cast<std::size_t>(elapsed / 0.5 + 1e-9) + 1);
}

TEST(Time, TimedCallsDueInTheSameFrameRunInDueOrder) {
    World world;
    Probe& probe = startedProbe(world);
    std::vector<std::string> order;
    probe.callAfter("late", 0.30f, [&] { order.push_back("late"); });
    probe.callAfter("early", 0.25f, [&] { order.push_back("early"); });
    // One frame long enough to cover both times. The later call was made first, so running them in
    // the order of making would fail.
    world.runFrame(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));
}

TEST(Time, CancelDropsEveryPendingCallOfThatName) {
    World world;
    Probe& probe = startedProbe(world);
    int shakes = 0;
    probe.callRepeating("StartCameraShaking", 0.f, 0.005f, [&] { ++shakes; });
    probe.callAfter("StopCameraShaking", 0.5f, [&] { probe.cancel("StartCameraShaking"); });
    runFor(world, 0.5 + 1e-6);
    const int atStop = shakes;
    EXPECT_GT(atStop, 30) << "a 5 ms interval catches up within each frame";
    runFor(world, 1.0);
    EXPECT_EQ(shakes, atStop);
}

TEST(Time, TimeScaleZeroFreezesCallsWaitsAndFrameTime) {
    World world;
    auto& waiter = world.create("w").add<Waiter>();
    Probe& probe = startedProbe(world);
    int calls = 0;
    probe.callAfter("once", 0.5f, [&] { ++calls; });
    world.setTimeScale(0.f);
    const double frozenAt = world.time();
    // Ten seconds of real time, far more than the call's 0.5 and the waiter's 1, so anything that
    // ignored the scale would show.
    for (int i = 0; i < 600; ++i)
        world.runFrame(1.f / 60.f);
    EXPECT_EQ(world.time(), frozenAt);
    EXPECT_EQ(world.deltaTime(), 0.f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(waiter.steps, 0);
    world.setTimeScale(1.f);
    runFor(world, 1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(waiter.steps, 1);
}

TEST(Time, AWaitOfZeroOrLessEndsAtTheNextFrameNeverTheSame) {
    for (float wait : {0.f, -1.f}) {
        World world;
        auto& waiter = world.create("w").add<Waiter>();
        waiter.waitSeconds = wait;
        world.runFrame(0.1f);  // start: the first wait begins
        EXPECT_EQ(waiter.steps, 0);
        world.runFrame(0.1f);
        EXPECT_EQ(waiter.steps, 1) << "one step per frame, never a loop within a frame";
        world.runFrame(0.1f);
        EXPECT_EQ(waiter.steps, 2);
    }
}

TEST(Time, RoutinesAndCallsEndWithTheirObject) {
    World world;
    auto& waiter = world.create("w").add<Waiter>();
    waiter.waitSeconds = 0.1f;
    Probe& probe = startedProbe(world);
    int calls = 0;
    probe.callRepeating("tick", 0.f, 0.1f, [&] { ++calls; });
    runFor(world, 0.5);
    const int callsBefore = calls;
    const ObjectRef waiterRef = waiter.object().ref();
    world.destroy(waiter.object());
    world.destroy(probe.object());
    runFor(world, 1.0);
    EXPECT_FALSE(waiterRef.alive());
    EXPECT_EQ(calls, callsBefore);
    EXPECT_EQ(world.scheduler().size(), 0u) << "nothing of theirs is left waiting";
}

TEST(Time, SwitchedOffBehaviourKeepsItsRoutines) {
    World world;
    auto& waiter = world.create("w").add<Waiter>();
    waiter.waitSeconds = 0.25f;
    world.runFrame(0.1f);
    waiter.setEnabled(false);
    runFor(world, 1.0);
    // One second holds four waits of 0.25, and the first began in the frame before the behaviour
    // was switched off.
    EXPECT_GE(waiter.steps, 4);
}

TEST(Time, TimeScaleSurvivesSceneLoads) {
    auto scenes = std::make_shared<SceneList>();
    scenes->add("A", [](World& world) { world.create("a"); });
    World world;
    setScenes(world, scenes);
    world.setTimeScale(0.f);
    loadScene(world, 0);
    world.runFrame(0.1f);
    EXPECT_EQ(world.sceneName(), "A");
    EXPECT_EQ(world.timeScale(), 0.f);
}

}  // namespace
}  // namespace dash

namespace dash {
namespace {

TEST(Time, ACallCancelledInTheSamePassThatMadeItNeverRuns) {
    World world;
    auto& probe = world.create("p").add<Probe>();
    world.runFrame(0.1f);
    int ran = 0;
    probe.callAfter("first", 0.f, [&] {
        probe.callAfter("zero", 0.f, [&] { ++ran; });  // waits for the next frame
        // The new call has no delay left but is still waiting, so the cancel has to reach calls
        // made during the pass that is running.
        probe.cancel("zero");
    });
    runFor(world, 0.5, 0.1f);
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace dash
