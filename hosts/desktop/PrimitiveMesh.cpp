/*
 * Builds the unit-sized shapes as indexed triangles with normals and picture coordinates.
 * buildPrimitive limits the segment count, picks one builder and passes its mesh through
 * orientOutwards, so the builders may list corners in either direction as long as their normals
 * are right. The round shapes share connectRings, which relies on equal rings lying one after
 * another in the vertex list. Indices are 16-bit; at 32 segments the largest mesh, a capsule, has
 * 18 rings of 33 corners, 594 vertices.
 */
#include "hosts/desktop/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace dash {

namespace {

// Splits the quad along a-c, so the corners must follow one another around its edge, in either
// direction.
void addQuad(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// Returns the new vertex's index for use in triangles. The normal may have any length but zero,
// which cannot be normalized.
std::uint16_t addVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.vertices.push_back({position, glm::normalize(normal), uv});
    return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
}

// The builders below only place triangles; this turns each to face where its normals point. In
// the engine's left-handed axes a face seen counter-clockwise from outside has cross(b-a, c-a)
// pointing inwards.
void orientOutwards(MeshData& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        // For the plane's first triangle b-a is (1,0,0) and c-a is (1,0,1), so the cross product
        // is (0,-1,0): against the upward normals, and the order stays. Where it agrees with the
        // summed normals, swapping two corners reverses the winding.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) > 0.f)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

// Every face has four corners of its own, 24 in all, because shared corners could not carry a flat
// normal and a full picture for each side.
MeshData box() {
    MeshData mesh;
    // Each face: its normal and two axes spanning it.
    const glm::vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                   {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& face : faces) {
        const glm::vec3 n = face[0], u = face[1], v = face[2];
        const glm::vec3 centre = n * 0.5f;
        const auto a = addVertex(mesh, centre - u * 0.5f - v * 0.5f, n, {0, 0});
        const auto b = addVertex(mesh, centre + u * 0.5f - v * 0.5f, n, {1, 0});
        const auto c = addVertex(mesh, centre + u * 0.5f + v * 0.5f, n, {1, 1});
        const auto d = addVertex(mesh, centre - u * 0.5f + v * 0.5f, n, {0, 1});
        addQuad(mesh, a, b, c, d);
    }
    return mesh;
}

// Rings from the top down, each a loop of `segments` + 1 corners (the seam is doubled for the picture).
void connectRings(MeshData& mesh, std::uint16_t first, int rings, int segments) {
    // With 4 segments the stride is 5, so corner 2 of ring 1 is at first + 7. The doubled seam
    // means the last quad needs no wrap back to corner 0.
    const int stride = segments + 1;
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto at = [&](int ring, int segment) {
                return static_cast<std::uint16_t>(first + ring * stride + segment);
            };
            addQuad(mesh, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
}

// A sphere (halfLength 0, capHeight 0.5) or a capsule: two round ends of height `capHeight` (in y)
// joined by a straight part of 2 * halfLength, all of radius 0.5 in x and z.
MeshData roundShape(float halfLength, float capHeight, int segments) {
    MeshData mesh;
    const float pi = glm::pi<float>();
    // The floor of 1 keeps the division by half below from being by zero.
    const int half = std::max(segments / 4, 1);
    int rings = 0;
    for (int hemisphere = 0; hemisphere < 2; ++hemisphere) {
        for (int r = 0; r <= half; ++r) {
            // The angle runs from 0 at the top pole to a quarter turn at the equator, and the
            // second hemisphere continues to a half turn at the bottom. With half = 8, r = 4 in
            // the second hemisphere gives 135 degrees.
            const float theta = pi * 0.5f * (static_cast<float>(r) / half + static_cast<float>(hemisphere));
            const float centreY = halfLength == 0.f ? 0.f : (hemisphere == 0 ? halfLength : -halfLength);
            const float ringRadius = 0.5f * std::sin(theta);
            const float y = centreY + capHeight * std::cos(theta);
            for (int s = 0; s <= segments; ++s) {
                const float phi = 2.f * pi * static_cast<float>(s) / static_cast<float>(segments);
                const glm::vec3 p{ringRadius * std::cos(phi), y, ringRadius * std::sin(phi)};
                // The gradient of the end's ellipsoid; the renderer's normal matrix takes it to the world.
                glm::vec3 n{p.x / 0.25f, (y - centreY) / (capHeight * capHeight), p.z / 0.25f};
                if (glm::length(n) < 1e-6f) n = {0.f, hemisphere == 0 ? 1.f : -1.f, 0.f};
                const float v = 0.5f - p.y;
                addVertex(mesh, p, n, {static_cast<float>(s) / static_cast<float>(segments), v});
            }
            ++rings;
        }
        // A sphere's equator is shared: skip the second copy.
        if (halfLength == 0.f && hemisphere == 0) {
            // The second hemisphere's first ring takes the removed one's place, so the rings stay
            // consecutive: 9 + 9 - 1 = 17 at 32 segments. A capsule keeps both, and the quads
            // between them form its straight part.
            mesh.vertices.resize(mesh.vertices.size() - static_cast<std::size_t>(segments + 1));
            --rings;
        }
    }
    connectRings(mesh, 0, rings, segments);
    // Triangles that collapse at the poles draw nothing: drop them.
    MeshData kept{mesh.vertices, {}};
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position,
                        b = mesh.vertices[mesh.indices[i + 1]].position,
                        c = mesh.vertices[mesh.indices[i + 2]].position;
        // The length of the cross product is twice the triangle's area. Only indices are filtered;
        // the vertices are kept whole so the remaining indices still point at the right corners.
        if (glm::length(glm::cross(b - a, c - a)) > 1e-9f)
            kept.indices.insert(kept.indices.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(i),
                                mesh.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    return kept;
}

// The side and the caps have separate rim vertices, since the side's normals point outwards and
// the caps' point up or down.
MeshData cylinder(int segments) {
    MeshData mesh;
    const float pi = glm::pi<float>();
    const auto around = [&](int s) { return static_cast<float>(s) / static_cast<float>(segments); };
    for (int r = 0; r < 2; ++r) {
        const float y = r == 0 ? 0.5f : -0.5f;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.f * pi * around(s);
            const glm::vec3 p{0.5f * std::cos(phi), y, 0.5f * std::sin(phi)};
            addVertex(mesh, p, {p.x, 0.f, p.z}, {around(s), static_cast<float>(1 - r)});
        }
    }
    connectRings(mesh, 0, 2, segments);
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? 0.5f : -0.5f;
        const glm::vec3 n{0.f, y * 2.f, 0.f};
        const auto centre = addVertex(mesh, {0.f, y, 0.f}, n, {0.5f, 0.5f});
        // The rim starts right after the centre vertex, and the fan below counts from here.
        const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.f * pi * around(s);
            const glm::vec2 c{std::cos(phi), std::sin(phi)};
            // The cap shows the circle inscribed in the picture: direction (1, 0) maps to (1,
            // 0.5).
            addVertex(mesh, {0.5f * c.x, y, 0.5f * c.y}, n, glm::vec2(0.5f) + c * 0.5f);
        }
        // Both caps list their rim in the same direction, so one of them faces inwards until
        // orientOutwards turns it.
        for (int s = 0; s < segments; ++s)
            mesh.indices.insert(mesh.indices.end(), {centre, static_cast<std::uint16_t>(first + s),
                                                     static_cast<std::uint16_t>(first + s + 1)});
    }
    return mesh;
}

MeshData plane() {
    MeshData mesh;
    const glm::vec3 up{0.f, 1.f, 0.f};
    const auto a = addVertex(mesh, {-0.5f, 0.f, -0.5f}, up, {0, 0});
    const auto b = addVertex(mesh, {0.5f, 0.f, -0.5f}, up, {1, 0});
    const auto c = addVertex(mesh, {0.5f, 0.f, 0.5f}, up, {1, 1});
    const auto d = addVertex(mesh, {-0.5f, 0.f, 0.5f}, up, {0, 1});
    addQuad(mesh, a, b, c, d);
    return mesh;
}

}  // namespace

MeshData buildPrimitive(Mesh shape, float capsuleHeightToWidth, int segments) {
    MeshData mesh;
    // Keeps the indices within 16 bits and gives even the coarsest shape four sides.
    segments = std::clamp(segments, 4, kMostSegments);
    switch (shape) {
        case Mesh::Box:
            mesh = box();
            break;
        case Mesh::Sphere:
            mesh = roundShape(0.f, 0.5f, segments);
            break;
        case Mesh::Cylinder:
            mesh = cylinder(segments);
            break;
        case Mesh::Capsule: {
            // Each end is as high as half the width once the object's scale is applied.
            const float ratio =
                std::isfinite(capsuleHeightToWidth) ? std::max(capsuleHeightToWidth, 1.f) : 2.f;
            // At ratio 2 each end is 0.25 high and halfLength is 0.25, filling the unit height;
            // scaled to twice as tall as wide, the end becomes 0.5 widths high, a true half
            // circle.
            const float capHeight = 0.5f / ratio;
            // At ratio 1 the straight part would be 0, which roundShape takes for a sphere; the
            // small floor keeps it on the capsule path.
            mesh = roundShape(std::max(0.5f - capHeight, 1e-4f), capHeight, segments);
            break;
        }
        case Mesh::Plane:
            mesh = plane();
            break;
    }
    orientOutwards(mesh);
    return mesh;
}

}  // namespace dash
