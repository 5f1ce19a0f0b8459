/*
 * Checks how bodies move: impulses, forces, gravity, fixed steps, moves made by game code and
 * repeatable runs. Each test builds a fresh world, changes a body or its transform, runs frames
 * and compares positions, velocities or the physics step counter with values worked out by hand.
 * Forces and transform changes are made between frames and take effect in the steps that follow.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsHelpers.h"

namespace dash {
namespace {

using test::bodyAt;
using test::boxAt;
using test::kFrame;
using test::runSeconds;

TEST(PhysicsMotion, ImpulseInOwnAxesFollowsTheTurn) {
    World world;
    // The rigid body first this time: it waits for its collider.
    Object& body = world.create("Body");
    auto& rigidBody = body.add<RigidBody>();
    rigidBody.setUseGravity(false);
    body.add<BoxCollider>();
    body.transform().rotate({0.f, 1.f, 0.f}, 90.f);
    rigidBody.addImpulse({0.f, 0.f, 1.f}, Space::Self);  // forward, which now points along +x
    runSeconds(world, 1.f);
    const glm::vec3 at = body.transform().position();
    // One unit per second for one second gives x = 1. The tolerance of 0.02 is a little more than
    // the 1/60 unit covered in a single step.
    EXPECT_NEAR(at.x, 1.f, 0.02f);
    EXPECT_NEAR(at.y, 0.f, 1e-4f);
    EXPECT_NEAR(at.z, 0.f, 1e-4f);
    EXPECT_NEAR(rigidBody.velocity().x, 1.f, 1e-4f);

    rigidBody.addImpulse({0.f, 0.f, 1.f}, Space::World);
    // No frame runs in between: an impulse shows in the velocity at once.
    EXPECT_NEAR(rigidBody.velocity().z, 1.f, 1e-4f);
}

TEST(PhysicsMotion, GravitySwitchAndTimeScale) {
    struct Case {
        const char* what;
        bool gravity;
        float timeScale;
        bool falls;
    };
    for (const Case& c : {Case{"gravity on", true, 1.f, true}, Case{"gravity off", false, 1.f, false},
                          Case{"time scale 0", true, 0.f, false}}) {
        SCOPED_TRACE(c.what);
        World world;
        Object& body = bodyAt(world, "Body", {0.f, 10.f, 0.f});
        body.get<RigidBody>()->setUseGravity(c.gravity);
        runSeconds(world, 0.5f);
        // Measuring starts after half a second, so the falling body already has speed when the
        // time scale changes. At scale 0 it must stop in mid-air, with its height exactly
        // unchanged.
        const float before = body.transform().position().y;
        const std::uint64_t steps = world.service<PhysicsWorld>().steps();
        world.setTimeScale(c.timeScale);
        runSeconds(world, 1.f);
        const float after = body.transform().position().y;
        if (c.falls)
            EXPECT_LT(after, before - 4.f);
        else
            EXPECT_EQ(after, before);
        // Steps follow game time, not motion: without gravity the 60 steps still run, and only
        // time scale 0 stops them.
        EXPECT_EQ(world.service<PhysicsWorld>().steps() - steps, c.timeScale > 0.f ? 60u : 0u);
    }
}

TEST(PhysicsMotion, FixedStepsInGameTimeAreCappedPerFrame) {
    World world;
    bodyAt(world, "Body", {0.f, 0.f, 0.f});
    // Half a step's time is not enough for a step, but it is carried over, so the second half
    // frame completes one.
    world.runFrame(0.5f / 60.f);
    EXPECT_EQ(world.service<PhysicsWorld>().steps(), 0u);
    world.runFrame(0.5f / 60.f);
    EXPECT_EQ(world.service<PhysicsWorld>().steps(), 1u);
    world.runFrame(1.f);  // a hitch: 60 steps due, 8 run, the rest dropped
    EXPECT_EQ(world.service<PhysicsWorld>().steps(), 1u + World::kMaxStepsPerFrame);
    // An ordinary frame after the hitch runs just one step. Had the other 52 been kept as a debt,
    // this frame would run up to the cap again.
    world.runFrame(kFrame);
    EXPECT_EQ(world.service<PhysicsWorld>().steps(), 2u + World::kMaxStepsPerFrame);
}

TEST(PhysicsMotion, GameCodeMovesWinOverPhysics) {
    World world;
    Object& ground = boxAt(world, "Ground", {0.f, 0.f, 0.f}, {20.f, 1.f, 20.f});
    // The runner's character: a dynamic body that game code steps forward every frame.
    Object& runner = bodyAt(world, "Runner", {0.f, 1.f, 0.f});
    runSeconds(world, 1.f);
    for (int frame = 0; frame < 60; ++frame) {
        runner.transform().translate({0.f, 0.f, 0.1f});
        const float placed = runner.transform().position().z;
        world.runFrame(kFrame);
        // The step must neither pull the runner back nor push it on. Sixty moves of 0.1 end at z =
        // 6, still above the ground, which reaches to z = 10.
        EXPECT_NEAR(runner.transform().position().z, placed, 1e-3f);
    }
    EXPECT_NEAR(runner.transform().position().z, 6.f, 1e-2f);
    EXPECT_NEAR(runner.transform().position().y, 1.f, 0.05f);

    // The ground jumps away: the body resting on it (asleep by now) falls.
    runSeconds(world, 3.f);
    ground.transform().translate({0.f, 0.f, 1000.f});
    runSeconds(world, 0.5f);
    // Half a second of free fall is about 1.2 units, enough to take the centre from y = 1 to below
    // 0.
    EXPECT_LT(runner.transform().position().y, 0.f);
}

TEST(PhysicsMotion, ForcesAddUpUntilTheNextStep) {
    World world;
    Object& body = bodyAt(world, "Bullet", {0.f, 0.f, 0.f});
    auto& rigidBody = *body.get<RigidBody>();
    rigidBody.setUseGravity(false);
    rigidBody.setMass(2.f);
    rigidBody.addForce({0.f, 0.f, 60.f});
    // If the second force replaced the first, the speed would reach only 0.5 instead of 1.
    rigidBody.addForce({0.f, 0.f, 60.f});
    world.runFrame(kFrame);
    // 120 N on 2 kg for one step of 1/60 s.
    EXPECT_NEAR(rigidBody.velocity().z, 1.f, 1e-4f);
    world.runFrame(kFrame);
    EXPECT_NEAR(rigidBody.velocity().z, 1.f, 1e-4f) << "a force lasts one step";
}

TEST(PhysicsMotion, SameInputGivesTheSameRun) {
    // Positions are returned by value because the world and its bodies are gone when the run ends.
    auto run = [] {
        World world;
        boxAt(world, "Ground", {0.f, 0.f, 0.f}, {30.f, 1.f, 30.f});
        std::vector<Object*> bodies;
        for (int i = 0; i < 40; ++i) {
            Object& body = bodyAt(world, "Body",
                                  {static_cast<float>(i % 5) * 0.9f, 2.f + static_cast<float>(i) * 1.1f,
                                   static_cast<float>(i % 3) * 0.7f});
            // Each body gets its own tilt, so the pile tumbles through many uneven contacts, where
            // a change in processing order would show.
            body.transform().setEulerAngles({static_cast<float>(i) * 7.f, static_cast<float>(i) * 13.f, 0.f});
            bodies.push_back(&body);
        }
        runSeconds(world, 3.f);
        std::vector<glm::vec3> placed;
        for (const Object* body : bodies)
            placed.push_back(body->transform().position());
        return placed;
    };
    // The comparison is exact, without a tolerance, so even a last-digit difference in one of the
    // 40 positions fails the test.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace dash
