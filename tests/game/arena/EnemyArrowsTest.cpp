/*
 * Feeds camera-space positions to edgeMark and checks whether each is in view and, if not, the
 * edge point and arrow picture. x runs right, y up and z ahead; edge points are scaled so that the
 * larger part reaches 1 or -1.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "game/arena/EnemyArrows.h"

namespace dash {
namespace {

// The arena's camera: 60 degrees up and down, a phone held upright.
constexpr float kFov = 60.f;
constexpr float kAspect = 450.f / 800.f;

TEST(EnemyArrows, AnEnemyOutOfViewGetsAnArrowOnTheEdgeTowardsIt) {
    struct Case {
        const char* where;
        glm::vec3 inCamera;
        bool inView;
        glm::vec2 edge;
        const char* picture;
    };
    // At depth 10 the half width of the view is 10 * tan(30 degrees) * 0.5625 = 3.25, so 3.1 is
    // inside and 3.5 outside. In the last row x counts in screen proportions: -30 / 0.5625 =
    // -53.3, and 40 / 53.3 = 0.75.
    const Case cases[] = {
        {"straight ahead", {0.f, 0.f, 10.f}, true, {0.f, 0.f}, "ArrowRight"},
        {"ahead, just inside the right side", {3.1f, 0.f, 10.f}, true, {1.f, 0.f}, "ArrowRight"},
        {"ahead, just outside the right side", {3.5f, 0.f, 10.f}, false, {1.f, 0.f}, "ArrowRight"},
        {"far to the left", {-20.f, 0.f, 5.f}, false, {-1.f, 0.f}, "ArrowLeft"},
        {"below the view, at the character's back", {0.f, -5.f, 2.f}, false, {0.f, -1.f}, "ArrowDown"},
        {"behind the camera, to the right", {4.f, -1.f, -3.f}, false, {1.f, -0.25f}, "ArrowRight"},
        {"behind the camera, dead centre", {0.f, 0.f, -3.f}, false, {0.f, -1.f}, "ArrowDown"},
        {"up and to the left", {-30.f, 40.f, 5.f}, false, {-1.f, 0.75f}, "ArrowUpLeft"},
    };
    for (const Case& c : cases) {
        const EdgeMark mark = EnemyArrows::edgeMark(c.inCamera, kFov, kAspect);
        EXPECT_EQ(mark.inView, c.inView) << c.where;
        // The edge and picture of rows in view are not compared.
        if (c.inView) continue;
        EXPECT_NEAR(mark.edge.x, c.edge.x, 0.02f) << c.where;
        EXPECT_NEAR(mark.edge.y, c.edge.y, 0.02f) << c.where;
        EXPECT_EQ(mark.picture, c.picture) << c.where;
    }
}

}  // namespace
}  // namespace dash
