#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace dash {

class NavAgent;
class NavSurface;
class SurfaceCache;

/// The world's navigation on Recast and DetourCrowd: the surface made from the scene's static colliders,
/// and the crowd that walks every live agent on it, once a frame in game time.
class Navigation : public WorldSystem {
public:
    /// A destination that moved less than this from the end of an agent's path slides that end along the
    /// surface; a longer move asks for a new path.
    static constexpr float kRetargetDistance = 1.f;
    /// Moves of a destination shorter than this are not worth telling the crowd.
    static constexpr float kIgnoredMove = 1e-3f;

    explicit Navigation(World& world);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    SystemPhase phase() const override { return SystemPhase::Navigation; }
    void simulate(World& world, float gameDeltaSeconds) override;
    void sceneLoaded(World& world) override;

    /// True once a surface has been made and holds at least one walkable polygon.
    bool hasSurface() const;
    /// The surface point nearest to `point` within a few units; false when there is none.
    bool nearestPoint(const glm::vec3& point, glm::vec3& onSurface) const;
    /// Live agents, on the surface or waiting for it.
    std::size_t agentCount() const { return agents_.size(); }
    /// Walkable polygons of the surface, islands left out.
    int polygonCount() const;
    /// Surfaces kept for scenes that load again with the same static colliders.
    std::size_t surfacesKept() const;

    // ---- used by NavSurface and NavAgent
    void surfaceAttached(NavSurface& surface);
    void surfaceDetached(NavSurface& surface);
    void surfaceChanged(NavSurface& surface);
    void agentLiveChanged(NavAgent& agent, bool live);
    void destinationChanged(NavAgent& agent);

private:
    struct Detour;

    void buildSurface(World& world);
    void dropSurface();
    /// Whether an agent that becomes live can join the walk at once (there is a surface to walk).
    bool joinsNow() const;
    void join(NavAgent& agent);
    void leave(NavAgent& agent);
    void growCrowd(float radius);
    void followTeleports();
    void aim(NavAgent& agent);
    void requestPath(NavAgent& agent);
    void keepStoppingDistance(NavAgent& agent);
    void placeObjects(float gameDeltaSeconds);

    std::unique_ptr<SurfaceCache> madeSurfaces_;
    std::unique_ptr<Detour> detour_;
    std::vector<NavAgent*>
        agents_;  // live agents in the order they became live, which keeps steps repeatable
    NavSurface* surface_ = nullptr;
    bool surfaceDirty_ = false;
    bool reportedNoSurface_ = false;
    World& world_;
};

}  // namespace dash
