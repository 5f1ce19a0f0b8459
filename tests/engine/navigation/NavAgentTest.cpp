#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/SurfaceBuilder.h"
#include "tests/engine/physics/PhysicsHelpers.h"

namespace dash::test {
namespace {

// A 40 x 40 floor with its top at y = 0 and a wall across the middle, x from -6 to 6 at z = 0.
class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Object& ground = boxAt(world, "Ground", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f});
        ground.add<NavSurface>();
        boxAt(world, "Wall", {0.f, 1.f, 0.f}, {12.f, 2.f, 1.f});
    }

    NavAgent& agentAt(const glm::vec3& position, const std::string& name = "Enemy") {
        Object& object = world.create(name);
        object.setTag(name);
        object.transform().setPosition(position);
        return object.add<NavAgent>();
    }

    static glm::vec3 at(const NavAgent& agent) { return agent.object().transform().position(); }

    static bool insideWall(const glm::vec3& p) { return std::abs(p.x) < 6.f && std::abs(p.z) < 0.5f; }

    World world;
};

TEST_F(NavAgentTest, SurfaceIsMadeFromTheStaticCollidersWithoutTheWallTop) {
    world.runFrame(kFrame);
    Navigation& navigation = world.service<Navigation>();
    ASSERT_TRUE(navigation.hasSurface());
    glm::vec3 onSurface{0.f};
    ASSERT_TRUE(navigation.nearestPoint({10.f, 0.f, 10.f}, onSurface));
    EXPECT_NEAR(onSurface.y, 0.f, 0.25f);
    // The wall's top is an island nobody can reach: a point on it snaps down to the floor.
    ASSERT_TRUE(navigation.nearestPoint({0.f, 2.f, 0.f}, onSurface));
    EXPECT_LT(onSurface.y, 0.5f);
    EXPECT_FALSE(insideWall(onSurface));
}

TEST_F(NavAgentTest, ReachesATargetBehindTheWallByWalkingRoundIt) {
    NavAgent& agent = agentAt({0.f, 0.f, -5.f});
    agent.setDestination({0.f, 0.f, 5.f});
    for (int frame = 0; frame < 60 * 12; ++frame) {
        world.runFrame(kFrame);
        ASSERT_FALSE(insideWall(at(agent))) << "frame " << frame;
    }
    EXPECT_LT(glm::distance(at(agent), glm::vec3(0.f, 0.f, 5.f)), 0.3f);
    EXPECT_LT(glm::length(agent.velocity()), 0.1f);
}

TEST_F(NavAgentTest, FollowsATargetThatMovesEveryFrame) {
    NavAgent& agent = agentAt({-10.f, 0.f, -8.f});
    agent.speed = 6.f;
    glm::vec3 target{0.f};
    for (int frame = 0; frame < 60 * 15; ++frame) {
        // The target runs a slow circle through both sides of the wall, set anew every frame.
        const float angle = static_cast<float>(frame) / 60.f * 0.4f;
        target = {9.f * std::cos(angle), 0.f, 9.f * std::sin(angle)};
        agent.setDestination(target);
        world.runFrame(kFrame);
        ASSERT_FALSE(insideWall(at(agent))) << "frame " << frame;
    }
    EXPECT_LT(glm::distance(at(agent), target), 1.f);
}

TEST_F(NavAgentTest, StopsAtItsStoppingDistance) {
    NavAgent& agent = agentAt({-10.f, 0.f, -8.f});
    agent.stoppingDistance = 3.f;
    agent.setDestination({10.f, 0.f, -8.f});
    runSeconds(world, 10.f);
    const float distance = glm::distance(at(agent), glm::vec3(10.f, 0.f, -8.f));
    EXPECT_LE(distance, 3.f);
    EXPECT_GT(distance, 2.f);
}

// Two agents walk side by side, 2.5 apart, pushing hard to keep apart: the default range reaches the other
// one and the pair spreads out; a range shorter than the gap (also set after they joined) leaves it as it
// was.
TEST_F(NavAgentTest, ANeighbourRangeShorterThanTheGapLeavesAPairWalkingAsItWas) {
    struct Case {
        float range;
        bool setLate;
        bool spreads;
    };
    for (const Case c : {Case{0.f, false, true}, Case{2.f, false, false}, Case{2.f, true, false}}) {
        SCOPED_TRACE(testing::Message() << "range " << c.range << (c.setLate ? " set after joining" : ""));
        World here;
        Object& ground = boxAt(here, "Ground", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f});
        ground.add<NavSurface>();
        std::vector<NavAgent*> pair;
        for (const float z : {-8.f, -10.5f}) {
            Object& object = here.create("Walker");
            object.transform().setPosition({-15.f, 0.f, z});
            NavAgent& agent = object.add<NavAgent>();
            agent.separationWeight = 16.f;
            if (!c.setLate) agent.neighbourRange = c.range;
            agent.setDestination({15.f, 0.f, z});
            pair.push_back(&agent);
        }
        here.runFrame(kFrame);
        for (NavAgent* agent : pair)
            agent->neighbourRange = c.range;
        runSeconds(here, 4.f);
        const float gap = at(*pair[0]).z - at(*pair[1]).z;
        ASSERT_GT(at(*pair[0]).x, -8.f);  // on its way
        if (c.spreads)
            EXPECT_GT(gap, 2.8f);
        else
            EXPECT_NEAR(gap, 2.5f, 0.05f);
    }
}

TEST_F(NavAgentTest, SwitchedOffItStaysWhereItStands) {
    NavAgent& agent = agentAt({-10.f, 0.f, -8.f});
    agent.setDestination({10.f, 0.f, -8.f});
    runSeconds(world, 1.f);
    const glm::vec3 walking = at(agent);
    ASSERT_GT(walking.x, -9.f);  // it was on its way
    agent.setEnabled(false);
    runSeconds(world, 2.f);
    EXPECT_EQ(at(agent), walking);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.f));
    EXPECT_FALSE(agent.onSurface());
}

TEST_F(NavAgentTest, ATimeScaleOfZeroHoldsEveryAgent) {
    NavAgent& agent = agentAt({-10.f, 0.f, -8.f});
    agent.setDestination({10.f, 0.f, -8.f});
    runSeconds(world, 0.5f);
    const glm::vec3 walking = at(agent);
    world.setTimeScale(0.f);
    runSeconds(world, 1.f);
    EXPECT_EQ(at(agent), walking);
}

TEST_F(NavAgentTest, AnAgentMovedByGameCodeWalksOnFromThere) {
    NavAgent& agent = agentAt({-10.f, 0.f, -8.f});
    agent.setDestination({10.f, 0.f, 8.f});
    runSeconds(world, 0.5f);
    agent.object().transform().setPosition({8.f, 0.f, 8.f});
    runSeconds(world, 0.1f);
    EXPECT_LT(glm::distance(at(agent), glm::vec3(8.f, 0.f, 8.f)), 1.f);
    runSeconds(world, 3.f);
    EXPECT_LT(glm::distance(at(agent), glm::vec3(10.f, 0.f, 8.f)), 0.3f);
}

TEST_F(NavAgentTest, OffTheSurfaceItStandsStillAndSaysSoOnce) {
    NavAgent& agent = agentAt({100.f, 0.f, 100.f}, "Lost");
    agent.setDestination({0.f, 0.f, 5.f});
    runSeconds(world, 1.f);
    EXPECT_EQ(at(agent), glm::vec3(100.f, 0.f, 100.f));
    EXPECT_FALSE(agent.onSurface());
    int reports = 0;
    for (const std::string& line : world.logLines())
        reports +=
            line.find("navigation agent of Lost stands off the navigation surface") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(NavAgentTest, ItsKinematicBodyPassesThroughADynamicBodyWithoutShovingIt) {
    // A dynamic crate rests in the agent's way; the agent's body is made kinematic and non-pushing.
    Object& crate = bodyAt(world, "Crate", {0.f, 0.5f, -8.f});
    auto& heard = crate.add<PhysicsContactLog>();
    NavAgent& agent = agentAt({-10.f, 0.5f, -8.f});
    agent.baseOffset = 0.5f;
    agent.object().add<BoxCollider>();
    agent.object().add<RigidBody>();
    runSeconds(world, 1.f);  // the crate settles
    const glm::vec3 resting = crate.transform().position();
    agent.setDestination({10.f, 0.f, -8.f});
    runSeconds(world, 8.f);
    ASSERT_GT(at(agent).x, 5.f);  // it went through the crate's place
    EXPECT_TRUE(agent.object().get<RigidBody>()->isKinematic());
    EXPECT_LT(glm::distance(crate.transform().position(), resting), 1e-3f);
    int touches = 0;  // the touch is still a collision entry
    for (const auto& each : heard.heard)
        touches += !each.trigger && each.contact.otherTag == "Enemy";
    EXPECT_EQ(touches, 1);
}

TEST_F(NavAgentTest, WithoutASurfaceAgentsWaitAndTheSceneSaysWhy) {
    World bare;
    Object& object = bare.create("Enemy");
    NavAgent& agent = object.add<NavAgent>();
    agent.setDestination({5.f, 0.f, 0.f});
    runSeconds(bare, 0.5f);
    EXPECT_EQ(object.transform().position(), glm::vec3(0.f));
    ASSERT_FALSE(bare.logLines().empty());
    EXPECT_NE(bare.logLines().back().find("no navigation surface"), std::string::npos);
}

// Settings made in code are held to the ranges scene files are, and a ground far too big for the grid is
// refused with its size in cells: its sides pass an int, which a cast to int made negative.
TEST(NavSurfaceBuild, HostileNumbersAreRefusedWithWhyNotBuilt) {
    struct Case {
        float cellSize;
        float groundScale;
        const char* why;
    };
    for (const Case& c :
         {Case{1e-9f, 40.f, "cellSize must be from 0.01 to 10, got 1e-09"},
          Case{0.3f, 1e30f, "the scene is 3.33333"}, Case{0.3f, 1e10f, "the scene is 333333"}}) {
        SurfaceGeometry geometry;
        geometry.addBox(glm::mat4(1.f), {0.f, -0.5f, 0.f}, {c.groundScale, 1.f, c.groundScale});
        SurfaceSettings settings;
        settings.cellSize = c.cellSize;
        std::string error;
        EXPECT_FALSE(buildNavMesh(geometry, settings, error)) << c.why;
        EXPECT_TRUE(error.starts_with(c.why)) << error;
    }
}

TEST(NavAgentCrowd, AHundredAndFiftyAgentsAllGetRoundTheWall) {
    World world;
    boxAt(world, "Ground", {0.f, -0.5f, 0.f}, {60.f, 1.f, 60.f}).add<NavSurface>();
    boxAt(world, "Wall", {0.f, 1.f, 0.f}, {30.f, 2.f, 1.f});
    std::vector<NavAgent*> agents;
    std::vector<glm::vec3> targets;
    for (int i = 0; i < 150; ++i) {  // more than the crowd's first capacity: it grows
        Object& object = world.create("Enemy");
        const float x = -24.f + static_cast<float>(i % 30) * 1.6f;
        const float row = static_cast<float>(i / 30) * 1.6f;
        object.transform().setPosition({x, 0.f, -6.f - row});
        agents.push_back(&object.add<NavAgent>());
        targets.push_back({x, 0.f, 6.f + row});  // most of them round an end of the wall
    }
    for (int frame = 0; frame < 60 * 25; ++frame) {
        for (std::size_t i = 0; i < agents.size(); ++i)
            agents[i]->setDestination(targets[i]);
        world.runFrame(kFrame);
    }
    int arrived = 0;
    for (std::size_t i = 0; i < agents.size(); ++i)
        arrived += agents[i]->object().transform().position().z > 1.f;
    EXPECT_EQ(arrived, 150);
}

}  // namespace
}  // namespace dash::test
