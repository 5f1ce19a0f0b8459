#include "hosts/desktop/SkyCover.h"

#include <algorithm>
#include <glm/vec4.hpp>
#include <optional>

namespace dash {

namespace {

struct Span {
    float from = 0.f, to = 0.f;
};

// The face in clip space, cut where it leaves the space between the near and far planes.
std::vector<glm::vec4> clipped(const glm::mat4& viewProjection, const CoveringFace& face) {
    std::vector<glm::vec4> polygon;
    for (const glm::vec3& corner : face)
        polygon.push_back(viewProjection * glm::vec4(corner, 1.f));
    // Inside a plane where its distance is at least 0: z + w for the near plane, w - z for the far one.
    for (const float side : {1.f, -1.f}) {
        const auto distance = [side](const glm::vec4& v) { return v.w + side * v.z; };
        std::vector<glm::vec4> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const glm::vec4& a = polygon[i];
            const glm::vec4& b = polygon[(i + 1) % polygon.size()];
            const float da = distance(a), db = distance(b);
            if (da >= 0.f) kept.push_back(a);
            if ((da >= 0.f) != (db >= 0.f)) kept.push_back(a + (b - a) * (da / (da - db)));
        }
        polygon = std::move(kept);
        if (polygon.size() < 3) return {};
    }
    return polygon;
}

// Where the horizontal line at `y` crosses a convex polygon on the screen.
std::optional<Span> across(const std::vector<glm::vec2>& polygon, float y) {
    std::optional<Span> span;
    const auto take = [&span](float x) {
        if (!span) span = Span{x, x};
        span->from = std::min(span->from, x);
        span->to = std::max(span->to, x);
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (a.y == y) take(a.x);
        if ((a.y < y && b.y > y) || (a.y > y && b.y < y)) take(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
    }
    return span;
}

}  // namespace

std::vector<glm::vec2> skyPieces(const glm::mat4& viewProjection, const std::vector<CoveringFace>& covering,
                                 int bands, glm::vec2 margin) {
    std::vector<std::vector<glm::vec2>> faces;
    for (const CoveringFace& face : covering) {
        std::vector<glm::vec2> onScreen;
        for (const glm::vec4& v : clipped(viewProjection, face))
            onScreen.emplace_back(v.x / v.w, v.y / v.w);
        if (onScreen.size() >= 3) faces.push_back(std::move(onScreen));
    }
    std::vector<glm::vec2> triangles;
    bands = std::max(bands, 1);
    std::vector<Span> covered;
    for (int band = 0; band < bands; ++band) {
        const float bottom = -1.f + 2.f * static_cast<float>(band) / static_cast<float>(bands);
        const float top = -1.f + 2.f * static_cast<float>(band + 1) / static_cast<float>(bands);
        covered.clear();
        for (const std::vector<glm::vec2>& face : faces) {
            // A convex face covers the strip wherever it covers both of the strip's edges, and the
            // margin keeps that inside what its triangles fill; further in y too.
            const auto low = across(face, bottom - margin.y), high = across(face, top + margin.y);
            if (!low || !high) continue;
            const Span span{std::max(low->from, high->from) + margin.x,
                            std::min(low->to, high->to) - margin.x};
            if (span.to > span.from) covered.push_back(span);
        }
        std::sort(covered.begin(), covered.end(),
                  [](const Span& a, const Span& b) { return a.from < b.from; });
        // What the faces leave of the strip, left to right.
        float x = -1.f;
        const auto piece = [&](float from, float to) {
            if (to <= from) return;
            triangles.insert(
                triangles.end(),
                {{from, bottom}, {to, bottom}, {to, top}, {from, bottom}, {to, top}, {from, top}});
        };
        for (const Span& span : covered) {
            piece(x, std::min(span.from, 1.f));
            x = std::max(x, span.to);
            if (x >= 1.f) break;
        }
        piece(x, 1.f);
    }
    return triangles;
}

}  // namespace dash
