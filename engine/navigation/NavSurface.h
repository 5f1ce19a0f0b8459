#pragma once

#include "engine/core/Registration.h"
#include "engine/navigation/SurfaceRanges.h"

namespace dash {

class Navigation;

/// Asks for a navigation surface in its scene. The surface is made from the scene's static solid box
/// colliders (ground to walk on, boxes to walk around) when this component joins, that is when its scene
/// loads; agents then walk on it. The settings describe the agents the surface is cut for.
class NavSurface : public Component {
    DASH_COMPONENT(NavSurface, Component)

    /// Width of one cell of the walkable grid: smaller follows edges closer and takes longer to make.
    float cellSize = 0.3f;
    /// Height of one cell of the walkable grid.
    float cellHeight = 0.2f;
    /// The surface keeps this far from walls, so that agents of this radius fit.
    float agentRadius = 0.5f;
    /// Room needed above the surface.
    float agentHeight = 2.f;
    /// Steps up to this height are walkable.
    float maxClimb = 0.4f;
    /// Slopes up to this many degrees are walkable.
    float maxSlope = 45.f;
    /// Colliders on these layers (bit n: layer n) make the surface; the others are ignored.
    int layers = -1;

    static void describe(Fields<NavSurface>& f) {
        f("cellSize", &NavSurface::cellSize, surfaceRanges::kCellSize)("cellHeight", &NavSurface::cellHeight,
                                                                       surfaceRanges::kCellHeight)(
            "agentRadius", &NavSurface::agentRadius, surfaceRanges::kAgentRadius)(
            "agentHeight", &NavSurface::agentHeight, surfaceRanges::kAgentHeight)(
            "maxClimb", &NavSurface::maxClimb, surfaceRanges::kMaxClimb)(
            "maxSlope", &NavSurface::maxSlope, surfaceRanges::kMaxSlope)("layers", &NavSurface::layers);
    }

    /// Makes the surface again from the colliders as they are now (at the next navigation step).
    void rebuild();

protected:
    void onAttached() override;
    void onDetached() override;

private:
    Navigation* navigation_ = nullptr;
};

}  // namespace dash
