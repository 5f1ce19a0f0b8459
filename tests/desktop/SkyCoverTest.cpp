#if defined(DASH_HAS_DESKTOP)

#include <gtest/gtest.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "hosts/desktop/SkyCover.h"

namespace dash {
namespace {

constexpr int kBands = 24;

// A camera 3 units above the origin looking along +z, a little down, as the runner's does.
glm::mat4 cameraLookingDown(float downDegrees) {
    const glm::vec3 eye{0.f, 3.f, -8.f};
    const glm::vec3 ahead{0.f, -std::sin(glm::radians(downDegrees)), std::cos(glm::radians(downDegrees))};
    return glm::perspective(glm::radians(60.f), 9.f / 16.f, 0.3f, 160.f) *
           glm::lookAt(eye, eye + ahead, glm::vec3(0.f, 1.f, 0.f));
}

bool inTriangles(const std::vector<glm::vec2>& triangles, glm::vec2 p) {
    const auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const float d1 = side(triangles[i], triangles[i + 1], p);
        const float d2 = side(triangles[i + 1], triangles[i + 2], p);
        const float d3 = side(triangles[i + 2], triangles[i], p);
        const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive)) return true;
    }
    return false;
}

float area(const std::vector<glm::vec2>& triangles) {
    float sum = 0.f;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

// Whether the floor `face` (flat, at y = 0) is what the screen point sees between the near and far
// planes: worked out by casting the point's ray, not by projecting the floor.
bool floorSeen(const glm::mat4& viewProjection, glm::vec2 p, const CoveringFace& face) {
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glm::vec4 nearPoint = inverse * glm::vec4(p, -1.f, 1.f), farPoint = inverse * glm::vec4(p, 1.f, 1.f);
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w, b = glm::vec3(farPoint) / farPoint.w;
    if ((a.y > 0.f) == (b.y > 0.f)) return false;
    const glm::vec3 hit = a + (b - a) * (a.y / (a.y - b.y));
    bool negative = false, positive = false;
    for (std::size_t i = 0; i < face.size(); ++i) {
        const glm::vec3 u = face[i], v = face[(i + 1) % face.size()];
        const float side = (v.x - u.x) * (hit.z - u.z) - (v.z - u.z) * (hit.x - u.x);
        negative |= side < 0.f;
        positive |= side > 0.f;
    }
    return !(negative && positive);
}

// A floor at y = 0 centred on x = 0: `halfWidth` across, from `zFrom` to `zTo`, turned `turn` degrees.
CoveringFace floorOf(float halfWidth, float zFrom, float zTo, float turn) {
    const float c = std::cos(glm::radians(turn)), s = std::sin(glm::radians(turn));
    const auto at = [&](float x, float z) { return glm::vec3{x * c + z * s, 0.f, -x * s + z * c}; };
    return {at(-halfWidth, zFrom), at(halfWidth, zFrom), at(halfWidth, zTo), at(-halfWidth, zTo)};
}

TEST(SkyCover, WithNothingCoveringTheSkyFillsTheScreen) {
    const std::vector<glm::vec2> pieces = skyPieces(cameraLookingDown(10.f), {}, kBands, {0.01f, 0.01f});
    EXPECT_EQ(pieces.size(), static_cast<std::size_t>(kBands) * 6u);
    EXPECT_NEAR(area(pieces), 4.f, 1e-4f);
}

TEST(SkyCover, LeavesOutOnlyWhatAFloorCertainlyCovers) {
    struct Case {
        const char* what;
        CoveringFace floor;
        float down;
        float mostSky;  // share of the screen the sky may still take
    };
    const Case cases[] = {
        // A long track from behind the camera to past the far plane: cut at both.
        {"a track through the near and far planes", floorOf(9.f, -50.f, 2400.f, 0.f), 10.f, 0.7f},
        {"a track turned away, its edges slanting across the bands", floorOf(3.f, -50.f, 2400.f, 35.f), 20.f,
         0.95f},
        {"a wide floor seen from above", floorOf(200.f, -50.f, 2400.f, 0.f), 30.f, 0.45f},
        {"a floor wholly behind the camera", floorOf(200.f, -500.f, -20.f, 0.f), 10.f, 1.f},
    };
    const glm::vec2 margin{4.f / 1080.f, 4.f / 1920.f};
    for (const Case& c : cases) {
        const glm::mat4 viewProjection = cameraLookingDown(c.down);
        const std::vector<glm::vec2> pieces = skyPieces(viewProjection, {c.floor}, kBands, margin);
        EXPECT_LE(area(pieces), 4.f * c.mostSky + 1e-3f) << c.what;
        // No pixel of a 1080x1920 screen is left out that the floor does not show.
        for (float x = -1.f + 1.f / 1080.f; x < 1.f; x += 2.f / 1080.f)
            for (float y = -1.f + 1.f / 1920.f; y < 1.f; y += 8.f / 1920.f) {
                const glm::vec2 p{x, y};
                if (floorSeen(viewProjection, p, c.floor)) continue;
                ASSERT_TRUE(inTriangles(pieces, p)) << c.what << ": a hole at " << x << ", " << y;
            }
    }
}

}  // namespace
}  // namespace dash

#endif
