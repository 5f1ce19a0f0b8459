#pragma once

struct dtCrowdAgentParams;
class dtCrowd;

namespace dash {

/// What an agent is, in the crowd's terms; the navigation and its bare yardstick both start from it.
struct CrowdAgentShape {
    float radius = 0.5f;
    float height = 2.f;
    float speed = 3.5f;
    float acceleration = 8.f;
    float separationWeight = 2.f;
    /// Other agents within this distance are kept apart from and steered round; 0 takes twelve radii.
    float neighbourRange = 0.f;
};

/// The one place where our agents' crowd flags and ranges are chosen (the navigation bridge only).
dtCrowdAgentParams crowdAgentParams(const CrowdAgentShape& shape);
/// The avoidance quality every agent uses (slot 0 of the crowd).
void setCrowdAvoidance(dtCrowd& crowd);

}  // namespace dash
