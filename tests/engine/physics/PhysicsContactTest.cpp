#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsHelpers.h"

namespace dash {
namespace {

using test::bodyAt;
using test::boxAt;
using test::PhysicsContactLog;
using test::runSeconds;

class PhysicsContacts : public ::testing::Test {
protected:
    PhysicsContacts()
        : ground(boxAt(world, "Ground", {0.f, 0.f, 0.f}, {20.f, 1.f, 20.f})),
          groundLog(ground.add<PhysicsContactLog>()) {}

    World world;
    Object& ground;
    PhysicsContactLog& groundLog;
};

TEST_F(PhysicsContacts, RestingBodyEntersOnceAndAgainAfterLeaving) {
    Object& crate = bodyAt(world, "Crate", {0.f, 3.f, 0.f});
    auto& crateLog = crate.add<PhysicsContactLog>();
    runSeconds(world, 3.f);  // falls for 0.7 s, then rests on the ground for over 2 s
    EXPECT_NEAR(crate.transform().position().y, 1.f, 0.05f);
    ASSERT_EQ(crateLog.heard.size(), 1u);
    ASSERT_EQ(groundLog.heard.size(), 1u);

    // Both sides hear it, each with the other's object, collider and tag.
    const Contact& toCrate = crateLog.heard[0].contact;
    EXPECT_FALSE(crateLog.heard[0].trigger);
    EXPECT_EQ(toCrate.other, ground.ref());
    EXPECT_EQ(toCrate.otherCollider, ground.get<BoxCollider>()->id());
    EXPECT_EQ(toCrate.otherTag, "Ground");
    const Contact& toGround = groundLog.heard[0].contact;
    EXPECT_EQ(toGround.other, crate.ref());
    EXPECT_EQ(toGround.otherCollider, crate.get<BoxCollider>()->id());
    EXPECT_EQ(toGround.otherTag, "Crate");

    crate.get<RigidBody>()->addImpulse({0.f, 8.f, 0.f});  // up 3.3 units and back down within 2 s
    runSeconds(world, 0.5f);
    EXPECT_GT(crate.transform().position().y, 2.f);
    runSeconds(world, 2.5f);
    EXPECT_EQ(crateLog.count(false), 2);
    EXPECT_EQ(groundLog.count(false), 2);
}

TEST_F(PhysicsContacts, TriggersReportEntriesAndLetBodiesPass) {
    Object& gate = boxAt(world, "Gate", {0.f, 3.f, 0.f}, {4.f, 1.f, 4.f}, true);
    auto& gateLog = gate.add<PhysicsContactLog>();
    Object& coin = bodyAt(world, "Coin", {0.f, 6.f, 0.f});
    auto& coinLog = coin.add<PhysicsContactLog>();
    // A trigger that no rigid body carries meets only colliders that a rigid body carries.
    Object& marker = boxAt(world, "Marker", {10.f, 5.f, 0.f}, {1.f, 1.f, 1.f}, true);
    auto& markerLog = marker.add<PhysicsContactLog>();

    runSeconds(world, 2.f);
    EXPECT_NEAR(coin.transform().position().y, 1.f, 0.05f) << "the coin fell through the trigger";
    ASSERT_EQ(gateLog.heard.size(), 1u);
    EXPECT_TRUE(gateLog.heard[0].trigger);
    EXPECT_EQ(gateLog.heard[0].contact.otherTag, "Coin");
    EXPECT_EQ(coinLog.count(true), 1);
    EXPECT_EQ(coinLog.count(false), 1) << "and then landed on the ground";
    EXPECT_TRUE(markerLog.heard.empty());

    marker.transform().setPosition({5.f, 0.5f, 0.f});  // game code puts it into the ground
    runSeconds(world, 0.1f);
    EXPECT_TRUE(markerLog.heard.empty()) << "neither has a rigid body";
    EXPECT_EQ(groundLog.heard.size(), 1u) << "the coin's landing only";

    Object& pusher = boxAt(world, "Pusher", {-5.f, 3.f, 0.f}, {1.f, 1.f, 1.f}, true);
    pusher.add<RigidBody>().setKinematic(true);  // moved by game code, but a rigid body carries it
    runSeconds(world, 0.1f);
    pusher.transform().setPosition({-5.f, 0.5f, 0.f});
    runSeconds(world, 0.1f);
    ASSERT_EQ(groundLog.heard.size(), 2u);
    EXPECT_TRUE(groundLog.heard[1].trigger);
    EXPECT_EQ(groundLog.heard[1].contact.otherTag, "Pusher");
}

TEST_F(PhysicsContacts, SwitchedOffColliderHasNoContacts) {
    ground.get<BoxCollider>()->setEnabled(false);
    Object& gate = boxAt(world, "Gate", {0.f, 3.f, 0.f}, {4.f, 1.f, 4.f}, true);
    gate.get<BoxCollider>()->setEnabled(false);
    auto& gateLog = gate.add<PhysicsContactLog>();
    Object& crate = bodyAt(world, "Crate", {0.f, 6.f, 0.f});
    auto& crateLog = crate.add<PhysicsContactLog>();

    runSeconds(world, 1.5f);
    EXPECT_LT(crate.transform().position().y, -1.f) << "the crate fell through the switched-off ground";
    EXPECT_TRUE(crateLog.heard.empty());
    EXPECT_TRUE(gateLog.heard.empty());
    EXPECT_TRUE(groundLog.heard.empty());

    // Switched on inside the trigger's box: that is an entry.
    crate.transform().setPosition({0.f, 3.f, 0.f});
    crate.get<RigidBody>()->setUseGravity(false);
    crate.get<RigidBody>()->setVelocity({0.f, 0.f, 0.f});
    gate.get<BoxCollider>()->setEnabled(true);
    runSeconds(world, 0.1f);
    EXPECT_EQ(gateLog.count(true), 1);
}

TEST_F(PhysicsContacts, DestroyedObjectSendsNothingMore) {
    Object& gate = boxAt(world, "Gate", {0.f, 3.f, 0.f}, {6.f, 1.f, 4.f}, true);
    auto& gateLog = gate.add<PhysicsContactLog>();
    // Both fall into the gate in the same step; the gate's handler for the first destroys the second.
    Object& first = bodyAt(world, "First", {-1.5f, 5.f, 0.f});
    Object& second = bodyAt(world, "Second", {1.5f, 5.f, 0.f});
    std::vector<std::string> secondHeard;
    second.add<PhysicsContactLog>().journal = &secondHeard;
    const ObjectRef secondRef = second.ref();  // the object itself is freed at the end of the frame
    gateLog.destroyOnEntry = secondRef;

    const std::size_t before = world.service<PhysicsWorld>().colliderCount();
    runSeconds(world, 1.f);
    ASSERT_EQ(gateLog.heard.size(), 1u);
    EXPECT_EQ(gateLog.heard[0].contact.other, first.ref());
    EXPECT_TRUE(secondHeard.empty());
    EXPECT_FALSE(secondRef.alive());
    EXPECT_EQ(world.service<PhysicsWorld>().colliderCount(), before - 1);

    // A destroyed object leaves at once: what rested on it falls in the next step.
    Object& crate = bodyAt(world, "Crate", {6.f, 2.f, 0.f});
    runSeconds(world, 2.f);
    ASSERT_NEAR(crate.transform().position().y, 1.f, 0.05f);
    world.destroy(ground);
    EXPECT_EQ(world.service<PhysicsWorld>().colliderCount(), before - 1);  // -Second -Ground +Crate
    runSeconds(world, 0.5f);
    EXPECT_LT(crate.transform().position().y, 0.f);
}

TEST_F(PhysicsContacts, CopiesTakeTheTemplatesTriggerFlagAsItWasWhenCopied) {
    Object& obstacle = boxAt(world, "Obstacle", {0.f, 20.f, 0.f}, {1.f, 1.f, 1.f});
    obstacle.add<RigidBody>().setUseGravity(false);  // the template floats out of the way

    Object& solid = world.copy(obstacle);
    obstacle.get<BoxCollider>()->setTrigger(true);
    Object& passable = world.copy(obstacle);
    for (Object* copy : {&solid, &passable}) {
        copy->get<RigidBody>()->setUseGravity(true);
        copy->add<PhysicsContactLog>();
    }
    solid.transform().setPosition({-3.f, 2.f, 0.f});
    passable.transform().setPosition({3.f, 2.f, 0.f});

    runSeconds(world, 1.5f);
    EXPECT_FALSE(solid.get<BoxCollider>()->isTrigger());
    EXPECT_TRUE(passable.get<BoxCollider>()->isTrigger());
    EXPECT_EQ(solid.get<PhysicsContactLog>()->count(false), 1);
    EXPECT_EQ(solid.get<PhysicsContactLog>()->count(true), 0);
    EXPECT_EQ(passable.get<PhysicsContactLog>()->count(true), 1);
    EXPECT_EQ(passable.get<PhysicsContactLog>()->count(false), 0);
    EXPECT_NEAR(solid.transform().position().y, 1.f, 0.05f);
    EXPECT_LT(passable.transform().position().y, 0.f) << "a trigger copy falls through the ground";
}

}  // namespace
}  // namespace dash
