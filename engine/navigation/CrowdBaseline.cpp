/*
 * Builds a navigation mesh, a query and a crowd once, in the constructor, then passes calls
 * straight to Detour. Positions and targets are first snapped to the surface, since the crowd
 * wants a polygon and a point on it. The mesh pointer doubles as the sign that all of it was made.
 */
#include "engine/navigation/CrowdBaseline.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <string>

namespace dash {

namespace {
constexpr int kQueryNodes = 2048;
constexpr float kSnapExtents[3] = {3.f, 3.f, 3.f};
}  // namespace

struct CrowdBaseline::Detour {
    NavMeshPtr mesh;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;

    // The crowd and query refer to the mesh, so they go first; `mesh` is released after this body
    // has run.
    ~Detour() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }

    bool snap(const glm::vec3& point, dtPolyRef& ref, float* nearest) const {
        // Stays 0 when no walkable polygon is found in the box reaching 3 units each way from the
        // point.
        ref = 0;
        query->findNearestPoly(&point.x, kSnapExtents, &filter, &ref, nearest);
        return ref != 0;
    }
};

CrowdBaseline::CrowdBaseline(const SurfaceGeometry& geometry, const SurfaceSettings& settings, int capacity)
    : detour_(std::make_unique<Detour>()) {
    std::string error;
    Detour& d = *detour_;
    d.mesh = buildNavMesh(geometry, settings, error);
    if (!d.mesh) return;
    d.query = dtAllocNavMeshQuery();
    d.crowd = dtAllocCrowd();
    if (!d.query || dtStatusFailed(d.query->init(d.mesh.get(), kQueryNodes)) || !d.crowd ||
        !d.crowd->init(capacity, settings.agentRadius, d.mesh.get())) {
        // Dropping the mesh turns ready() false, so add() refuses from then on.
        d.mesh.reset();
        return;
    }
    d.filter.setIncludeFlags(kWalkableFlag);
    d.filter.setExcludeFlags(0);
    setCrowdAvoidance(*d.crowd);
    // The crowd paths with its own filter 0; it gets the same flags as the snapping filter, so
    // both accept the same polygons.
    d.crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
    d.crowd->getEditableFilter(0)->setExcludeFlags(0);
}

CrowdBaseline::~CrowdBaseline() = default;

bool CrowdBaseline::ready() const {
    return detour_->mesh != nullptr;
}

int CrowdBaseline::add(const glm::vec3& position, const CrowdAgentShape& shape) {
    if (!ready()) return -1;
    dtPolyRef ref = 0;
    float at[3];
    if (!detour_->snap(position, ref, at)) return -1;
    const dtCrowdAgentParams params = crowdAgentParams(shape);
    return detour_->crowd->addAgent(at, &params);
}

// Needs ready() to be true, as do the calls below: when no mesh was built there is no crowd.
void CrowdBaseline::remove(int index) {
    detour_->crowd->removeAgent(index);
}

void CrowdBaseline::aim(int index, const glm::vec3& target) {
    dtPolyRef ref = 0;
    float at[3];
    // A target with no surface near it is dropped, and the agent keeps the one it had.
    if (detour_->snap(target, ref, at)) detour_->crowd->requestMoveTarget(index, ref, at);
}

void CrowdBaseline::stop(int index) {
    detour_->crowd->resetMoveTarget(index);
}

void CrowdBaseline::update(float seconds) {
    detour_->crowd->update(seconds, nullptr);
}

glm::vec3 CrowdBaseline::position(int index) const {
    const float* at = detour_->crowd->getAgent(index)->npos;
    return {at[0], at[1], at[2]};
}

}  // namespace dash
