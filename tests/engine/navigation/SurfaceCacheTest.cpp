/*
 * Checks that navigation surfaces are kept and reused when the colliders stand as before, and made
 * anew when a wall has moved. Two scenes alike but for the wall's x are loaded into one World,
 * whose Navigation service outlives the loads and counts the surfaces it keeps. Probing the floor
 * at -8 and 8 then tells which of the surfaces is in use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "tests/engine/physics/PhysicsHelpers.h"

namespace dash::test {
namespace {

// A floor with a wall across it, the wall at `wallX`; the scenes differ only in where the wall stands.
void walledFloor(World& world, float wallX) {
    boxAt(world, "Ground", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f}).add<NavSurface>();
    boxAt(world, "Wall", {wallX, 1.f, 0.f}, {6.f, 2.f, 1.f});
}

// nearestPoint snaps to the closest place on the surface, so its success alone does not show that
// the point is walkable. Inside the wall, 1 deep and centred on z = 0, the snapped point lies at
// least about 0.5 away and fails the 0.1 limit.
bool onFloorAt(const Navigation& navigation, const glm::vec3& point) {
    glm::vec3 onSurface{0.f};
    return navigation.nearestPoint(point, onSurface) && std::abs(onSurface.x - point.x) < 0.1f &&
           std::abs(onSurface.z - point.z) < 0.1f;
}

// GoogleTest builds a new fixture for each test, so the count of kept surfaces starts from nothing
// every time.
class SurfaceCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scenes = std::make_shared<SceneList>();
        scenes->add("Left", [](World& into) { walledFloor(into, -8.f); });
        scenes->add("Right", [](World& into) { walledFloor(into, 8.f); });
        setScenes(world, scenes);
    }

    Navigation& load(const std::string& scene) {
        loadScene(world, scene);
        // The surface is ready only after a frame has run, so the probes must not come before it.
        world.runFrame(kFrame);
        return world.service<Navigation>();
    }

    World world;
};

TEST_F(SurfaceCacheTest, AReloadedSceneWalksTheSurfaceItHadWithoutMakingItAgain) {
    // Taken as a number before the reloads, because the service behind it is the same one that
    // they change.
    const int polygons = load("Left").polygonCount();
    for (int reload = 0; reload < 3; ++reload) {
        Navigation& navigation = load("Left");
        EXPECT_EQ(navigation.surfacesKept(), 1u);
        EXPECT_EQ(navigation.polygonCount(), polygons);
        EXPECT_FALSE(onFloorAt(navigation, {-8.f, 0.f, 0.f}));  // the wall
        EXPECT_TRUE(onFloorAt(navigation, {8.f, 0.f, 0.f}));
    }
}

// Both walls have the same size, so only their place tells the scenes apart; a match on shapes or
// counts alone would hand out the wrong surface.
TEST_F(SurfaceCacheTest, AMovedWallNeverGetsTheSurfaceMadeForWhereItWas) {
    load("Left");
    Navigation& navigation = load("Right");
    EXPECT_EQ(navigation.surfacesKept(), 2u);
    EXPECT_TRUE(onFloorAt(navigation, {-8.f, 0.f, 0.f}));
    EXPECT_FALSE(onFloorAt(navigation, {8.f, 0.f, 0.f}));
    // Back to the first scene: its own surface again, still kept.
    load("Left");
    EXPECT_EQ(navigation.surfacesKept(), 2u);
    EXPECT_FALSE(onFloorAt(navigation, {-8.f, 0.f, 0.f}));
    EXPECT_TRUE(onFloorAt(navigation, {8.f, 0.f, 0.f}));
}

TEST_F(SurfaceCacheTest, AWallMovedByGameCodeBeforeARebuildGetsAFreshSurface) {
    Navigation& navigation = load("Left");
    Object* wall = world.find("Wall");
    ASSERT_NE(wall, nullptr);
    // Moving the wall does not itself ask for a new surface; the rebuild does, and the frame after
    // it carries it out.
    wall->transform().setPosition({8.f, 1.f, 0.f});
    world.find("Ground")->get<NavSurface>()->rebuild();
    world.runFrame(kFrame);
    // The surface for the wall's old place stays kept beside the new one.
    EXPECT_EQ(navigation.surfacesKept(), 2u);
    EXPECT_TRUE(onFloorAt(navigation, {-8.f, 0.f, 0.f}));
    EXPECT_FALSE(onFloorAt(navigation, {8.f, 0.f, 0.f}));
}

}  // namespace
}  // namespace dash::test
