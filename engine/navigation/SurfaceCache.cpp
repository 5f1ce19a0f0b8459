/*
 * Looks surfaces up by the exact bits of their geometry and settings, in a list ordered by use:
 * find moves a hit to the back and keep drops the front when full.
 */
#include "engine/navigation/SurfaceCache.h"

#include <algorithm>
#include <cstring>

namespace dash {

namespace {
template <typename T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Bit for bit, field by field: -0 and 0 are different keys, and a NaN never matches, which at worst makes
// a surface again.
bool sameSettings(const SurfaceSettings& a, const SurfaceSettings& b) {
    // A field added to SurfaceSettings must be added to both lists, or surfaces that differ in it
    // would match.
    const float left[] = {a.cellSize, a.cellHeight, a.agentRadius, a.agentHeight, a.maxClimb, a.maxSlope};
    const float right[] = {b.cellSize, b.cellHeight, b.agentRadius, b.agentHeight, b.maxClimb, b.maxSlope};
    return std::memcmp(left, right, sizeof left) == 0;
}
}  // namespace

std::shared_ptr<dtNavMesh> SurfaceCache::find(const SurfaceGeometry& geometry,
                                              const SurfaceSettings& settings) {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return sameSettings(entry.settings, settings) &&
               sameBits(entry.geometry.triangles, geometry.triangles) &&
               sameBits(entry.geometry.vertices, geometry.vertices);
    });
    if (found == entries_.end()) return nullptr;
    // With entries A B C D and a hit on B this leaves A C D B, so the hit is now at the back.
    std::rotate(found, found + 1, entries_.end());
    return entries_.back().mesh;
}

void SurfaceCache::keep(SurfaceGeometry geometry, const SurfaceSettings& settings,
                        std::shared_ptr<dtNavMesh> mesh) {
    // The erased entry gives up only its share of the mesh, which lives on while others hold it.
    if (entries_.size() == kKept) entries_.erase(entries_.begin());
    entries_.push_back({std::move(geometry), settings, std::move(mesh)});
}

}  // namespace dash
