#include "hosts/desktop/TrackPaintMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/look/TrackPaint.h"

namespace dash {

namespace {

// A 16-bit index reaches this many corners; a quad takes four.
constexpr std::size_t kMostQuads = (std::numeric_limits<std::uint16_t>::max() + 1u) / 4u;

struct Span {
    float from = 0.f, to = 0.f;
};

// Where a pattern that starts at every multiple of `every` and lasts `length` covers [from, to]: at
// most as many spans as a mesh can hold, worked out in doubles so that a long face keeps its spacing.
std::vector<Span> repeats(float every, float length, float from, float to) {
    std::vector<Span> spans;
    if (!(every > 0.f) || !(length > 0.f) || !(to > from)) return spans;
    const double step = every, lasts = std::min(length, every);
    const double first = std::floor(from / step);
    for (std::size_t i = 0; i <= kMostQuads + 1 && spans.size() < kMostQuads; ++i) {
        const double start = (first + static_cast<double>(i)) * step;
        if (start >= to) break;
        const Span span{static_cast<float>(std::max(start, static_cast<double>(from))),
                        static_cast<float>(std::min(start + lasts, static_cast<double>(to)))};
        if (span.to > span.from) spans.push_back(span);
    }
    return spans;
}

// Quads lying on the top face, in the face's own units (x across, z along, both from the centre).
class FaceQuads {
public:
    FaceQuads(MeshData& mesh, glm::vec2 faceSize) : mesh_(mesh), size_(faceSize) {}

    void add(Span across, Span along) {
        if (mesh_.vertices.size() / 4 >= kMostQuads) return;
        const auto first = static_cast<std::uint16_t>(mesh_.vertices.size());
        const float x0 = across.from / size_.x, x1 = across.to / size_.x;
        const float z0 = along.from / size_.y, z1 = along.to / size_.y;
        // Counter-clockwise seen from above in the engine's axes, as the box's own top face is.
        for (const auto& [x, z] : {std::pair{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}})
            mesh_.vertices.push_back({{x, 0.5f, z}, {0.f, 1.f, 0.f}, {0.f, 0.f}});
        for (const int corner : {0, 1, 2, 0, 2, 3})
            mesh_.indices.push_back(static_cast<std::uint16_t>(first + corner));
    }

private:
    MeshData& mesh_;
    glm::vec2 size_;
};

}  // namespace

TrackPaintMesh buildTrackPaintMesh(const TrackPaint& paint, glm::vec2 faceSize) {
    TrackPaintMesh built;
    if (!(faceSize.x > 0.f) || !(faceSize.y > 0.f)) return built;
    const Span face{-faceSize.y * 0.5f, faceSize.y * 0.5f};

    // The lines between lanes: the face's edges carry none.
    std::vector<Span> lines;
    const int lanes = std::max(paint.lanes, 1);
    const float lane = faceSize.x / static_cast<float>(lanes);
    const float halfLine = std::clamp(paint.lineWidth, 0.f, lane) * 0.5f;
    if (paint.lineColour.a > 0.f && halfLine > 0.f)
        for (int i = 1; i < lanes; ++i) {
            const float x = -faceSize.x * 0.5f + static_cast<float>(i) * lane;
            lines.push_back({x - halfLine, x + halfLine});
        }
    const std::vector<Span> dashes =
        lines.empty() ? std::vector<Span>{}
                      : repeats(std::max(paint.dashEvery, 0.01f), paint.dashLength, face.from, face.to);
    FaceQuads dashQuads(built.dashes, faceSize);
    for (const Span& line : lines)
        for (const Span& dash : dashes)
            dashQuads.add(line, dash);

    if (paint.stripeColour.a <= 0.f) return built;
    FaceQuads stripeQuads(built.stripes, faceSize);
    std::size_t firstDash = 0;
    for (const Span& stripe : repeats(paint.stripeEvery, paint.stripeWidth, face.from, face.to)) {
        // Both run along the face in order: the dashes that end before this stripe end before the next.
        while (firstDash < dashes.size() && dashes[firstDash].to <= stripe.from)
            ++firstDash;
        // Across the face, between the lines the stripe is whole; on a line it keeps what no dash covers.
        float x = -faceSize.x * 0.5f;
        for (const Span& line : lines) {
            stripeQuads.add({x, line.from}, stripe);
            float z = stripe.from;
            for (std::size_t d = firstDash; d < dashes.size() && dashes[d].from < stripe.to; ++d) {
                if (dashes[d].from > z) stripeQuads.add(line, {z, dashes[d].from});
                z = std::max(z, dashes[d].to);
            }
            if (z < stripe.to) stripeQuads.add(line, {z, stripe.to});
            x = line.to;
        }
        stripeQuads.add({x, faceSize.x * 0.5f}, stripe);
    }
    return built;
}

}  // namespace dash
