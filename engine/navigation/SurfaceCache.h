#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/navigation/SurfaceBuilder.h"

namespace dash {

/// Surfaces already made, kept while their world lives: a scene that loads again with the same static
/// colliders and the same settings gets its surface back instead of voxelising the same boxes again. The
/// key is the whole geometry (every box's corners, from its shape and placement) and the settings, compared
/// bit for bit, so that a changed scene never gets a surface made for another.
class SurfaceCache {
public:
    /// Surfaces of this many different scenes are kept; the one used longest ago goes first.
    static constexpr std::size_t kKept = 4;

    /// The surface made from exactly this geometry with exactly these settings, or null.
    std::shared_ptr<dtNavMesh> find(const SurfaceGeometry& geometry, const SurfaceSettings& settings);
    /// Keeps a surface just made from `geometry` with `settings`.
    void keep(SurfaceGeometry geometry, const SurfaceSettings& settings, std::shared_ptr<dtNavMesh> mesh);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        SurfaceGeometry geometry;
        SurfaceSettings settings;
        std::shared_ptr<dtNavMesh> mesh;
    };
    std::vector<Entry> entries_;  // the most recently used last
};

}  // namespace dash
