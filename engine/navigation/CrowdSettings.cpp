#include "engine/navigation/CrowdSettings.h"

#include <DetourCrowd.h>

#include <algorithm>

namespace dash {

namespace {
// Agents within this many radii are steered round. Fewer make a sparse crowd's step cheaper, but a dense
// one then bumps and packs tighter and costs more (measured at 6 and 8 with 2000 agents).
constexpr float kNeighbourRadii = 12.f;
}  // namespace

dtCrowdAgentParams crowdAgentParams(const CrowdAgentShape& shape) {
    dtCrowdAgentParams params{};
    params.radius = std::max(shape.radius, 0.f);
    params.height = std::max(shape.height, 0.01f);
    params.maxAcceleration = std::max(shape.acceleration, 0.f);
    params.maxSpeed = std::max(shape.speed, 0.f);
    params.collisionQueryRange =
        shape.neighbourRange > 0.f ? shape.neighbourRange : std::max(params.radius, 0.1f) * kNeighbourRadii;
    params.pathOptimizationRange = std::max(params.radius, 0.1f) * 30.f;
    params.separationWeight = std::max(shape.separationWeight, 0.f);
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    return params;
}

void setCrowdAvoidance(dtCrowd& crowd) {
    // All eight avoidance slots start alike; agents use the first, set to a middle quality: enough samples to
    // steer round each other, few enough for hundreds of agents a frame.
    dtObstacleAvoidanceParams avoidance = *crowd.getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(0, &avoidance);
}

}  // namespace dash
