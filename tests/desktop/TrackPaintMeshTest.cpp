/*
 * Checks the quads built for a track's lane dashes and cross stripes. One test turns the mesh back
 * into rectangles and probes a grid of points against the pattern's formula, another counts quads
 * when a part does not show, and the last asks for more than 16-bit indices can address. Each
 * builds its mesh from a TrackPaint and a face size.
 */
#if defined(DASH_HAS_DESKTOP)

#include <gtest/gtest.h>

#include <cmath>

#include "engine/look/TrackPaint.h"
#include "hosts/desktop/TrackPaintMesh.h"

namespace dash {
namespace {

// The quads of a mesh as rectangles in scene units on the face (x across, z along).
struct Rect {
    float x0, x1, z0, z1;
};

// Mesh positions are fractions of the face, centred on 0, so x and z are scaled by its width and
// length: -0.5 on a face 100 long is z = -50. Every four vertices in a row must form one quad.
std::vector<Rect> rectsOf(const MeshData& mesh, glm::vec2 face) {
    std::vector<Rect> rects;
    for (std::size_t i = 0; i + 3 < mesh.vertices.size(); i += 4) {
        Rect r{1e9f, -1e9f, 1e9f, -1e9f};
        for (std::size_t k = i; k < i + 4; ++k) {
            const glm::vec3 p = mesh.vertices[k].position;
            EXPECT_FLOAT_EQ(p.y, 0.5f);
            r = {std::min(r.x0, p.x * face.x), std::max(r.x1, p.x * face.x), std::min(r.z0, p.z * face.y),
                 std::max(r.z1, p.z * face.y)};
        }
        rects.push_back(r);
    }
    return rects;
}

// Counts every hit instead of stopping at the first, so paint laid twice shows as 2; a point
// exactly on an edge is in no rectangle.
int covering(const std::vector<Rect>& rects, float x, float z) {
    int count = 0;
    for (const Rect& r : rects)
        if (x > r.x0 && x < r.x1 && z > r.z0 && z < r.z1) ++count;
    return count;
}

TEST(TrackPaintMesh, DrawsThePatternOfTheFaceWithEachSpotCoveredOnceAtMost) {
    TrackPaint paint;
    paint.lanes = 3;
    paint.lineWidth = 0.3f;
    paint.dashLength = 3.5f;
    paint.dashEvery = 8.f;
    paint.stripeEvery = 40.f;
    paint.stripeWidth = 1.2f;
    const glm::vec2 face{18.f, 100.f};
    const TrackPaintMesh mesh = buildTrackPaintMesh(paint, face);
    const std::vector<Rect> dashes = rectsOf(mesh.dashes, face), stripes = rectsOf(mesh.stripes, face);
    // Two lines between three lanes, 13 dashes each between z = -50 and 50 (the last one cut at the end).
    EXPECT_EQ(dashes.size(), 26u);

    // Rounds down for negatives too, so the pattern runs on unbroken across z = 0: -1 / 8 gives
    // 0.875, not -0.125.
    const auto fract = [](float v) { return v - std::floor(v); };
    // Sample points off every edge of the pattern, and hold each against the pattern's own definition.
    for (float x = -8.975f; x < 9.f; x += 0.1f)
        for (float z = -49.93f; z < 50.f; z += 0.25f) {
            // Three lanes on 18 units are 6 wide, which puts the lines at x = -3 and 3, reaching
            // 0.15 to either side.
            const bool onLine = std::abs(std::abs(x) - 3.f) < 0.15f;
            const bool dash = onLine && fract(z / 8.f) < 3.5f / 8.f;
            const bool stripe = fract(z / 40.f) < 1.2f / 40.f;
            const int d = covering(dashes, x, z), s = covering(stripes, x, z);
            ASSERT_EQ(d, dash ? 1 : 0) << "dash at x " << x << ", z " << z;
            // Where both fall the dash wins: at x 2.925, z 0.07 there is one dash and no stripe.
            ASSERT_EQ(s, stripe && !dash ? 1 : 0) << "stripe at x " << x << ", z " << z;
        }
}

TEST(TrackPaintMesh, PartsThatDoNotShowAreNotBuilt) {
    struct Case {
        const char* what;
        int lanes;
        float lineAlpha, stripeAlpha, stripeEvery;
        glm::vec2 face;
        std::size_t dashes, stripes;
    };
    // Face 18 x 80: 10 dashes a line, 2 stripes (at 0 and -40), 3 pieces each where no dash crosses.
    const Case cases[] = {
        {"one lane: no lines, whole stripes", 1, 0.8f, 0.35f, 40.f, {18.f, 80.f}, 0, 2},
        {"see-through lines", 3, 0.f, 0.35f, 40.f, {18.f, 80.f}, 0, 2},
        {"no stripes", 3, 0.8f, 0.35f, 0.f, {18.f, 80.f}, 20, 0},
        {"see-through stripes", 3, 0.8f, 0.f, 40.f, {18.f, 80.f}, 20, 0},
        {"a face of no size", 3, 0.8f, 0.35f, 40.f, {0.f, 80.f}, 0, 0},
    };
    for (const Case& c : cases) {
        TrackPaint paint;
        paint.lanes = c.lanes;
        // Lines that cannot be seen must not cut the stripes either: 2 whole ones are expected,
        // not 6 pieces.
        paint.lineColour.a = c.lineAlpha;
        paint.stripeColour.a = c.stripeAlpha;
        paint.stripeEvery = c.stripeEvery;
        paint.dashLength = 3.f;
        paint.dashEvery = 8.f;
        const TrackPaintMesh mesh = buildTrackPaintMesh(paint, c.face);
        EXPECT_EQ(mesh.dashes.vertices.size() / 4, c.dashes) << c.what;
        EXPECT_EQ(mesh.stripes.vertices.size() / 4, c.stripes) << c.what;
    }
}

TEST(TrackPaintMesh, APatternTooDenseForItsIndicesIsCutOff) {
    TrackPaint paint;
    paint.dashEvery = 0.01f;
    paint.dashLength = 0.005f;
    paint.stripeEvery = 0.02f;
    paint.stripeWidth = 0.01f;
    const TrackPaintMesh mesh = buildTrackPaintMesh(paint, {18.f, 100000.f});
    for (const MeshData* part : {&mesh.dashes, &mesh.stripes}) {
        EXPECT_GT(part->vertices.size(), 0u);
        // A 16-bit index reaches 65536 vertices, or 16384 quads, while a stripe every 0.02 over
        // 100000 units would take 5 million quads.
        EXPECT_LE(part->vertices.size(), 65536u);
        for (const std::uint16_t index : part->indices)
            ASSERT_LT(index, part->vertices.size());
    }
}

}  // namespace
}  // namespace dash

#endif
