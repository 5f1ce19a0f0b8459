#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Registration.h"

namespace dash {

class Navigation;

/// Walks its object over the scene's navigation surface towards a destination, around obstacles and
/// other agents. The agent owns its object's motion: a rigid body on the object is made kinematic and
/// non-pushing when the agent joins, so that its moves neither shove nor wake the bodies it passes.
/// Switched off, the agent lets go and its object stays where it stands.
class NavAgent : public Component {
    DASH_COMPONENT(NavAgent, Component)

    /// Top speed, units per second.
    float speed = 3.5f;
    /// How fast it gets up to speed or slows down, units per second squared.
    float acceleration = 8.f;
    /// Its size for keeping apart from other agents.
    float radius = 0.5f;
    float height = 2.f;
    /// How hard it keeps a body's width from the agents round it: the default lets a crowd flow through a
    /// gap; a horde closing on one point needs more (about 8), or it piles into that point.
    float separationWeight = 2.f;
    /// Agents within this distance are kept apart from and steered round; 0 takes twelve radii. Shorter, a
    /// sparse crowd closes up, while a dense one still keeps its bodies' width.
    float neighbourRange = 0.f;
    /// It stops this close to its destination, measured in a straight line; 0 walks all the way.
    float stoppingDistance = 0.f;
    /// Degrees per second at which the object turns to face the way it walks; 0 never turns it.
    float turnSpeed = 360.f;
    /// The object's pivot stands this far above the surface point the agent walks on.
    float baseOffset = 0.f;

    static void describe(Fields<NavAgent>& f) {
        f("speed", &NavAgent::speed)("acceleration", &NavAgent::acceleration)("radius", &NavAgent::radius)(
            "height", &NavAgent::height)("separationWeight", &NavAgent::separationWeight)(
            "neighbourRange", &NavAgent::neighbourRange)("stoppingDistance", &NavAgent::stoppingDistance)(
            "turnSpeed", &NavAgent::turnSpeed)("baseOffset", &NavAgent::baseOffset);
    }

    NavAgent() = default;
    /// A copy takes the authored fields and the destination, never a place in the crowd.
    NavAgent(const NavAgent& other);

    /// Heads for `target` from the next navigation step on. Cheap enough to call every frame for every
    /// agent: a target that moved a little slides the end of the path the agent already has.
    void setDestination(const glm::vec3& target);
    /// Forgets the destination: the agent slows down and stands.
    void resetPath();
    const glm::vec3& destination() const { return destination_; }
    /// Its velocity after the last navigation step (zero when it is off the surface or switched off).
    const glm::vec3& velocity() const { return velocity_; }
    /// True while it stands on the navigation surface and follows it.
    bool onSurface() const { return crowdIndex_ >= 0; }

protected:
    void onAttached() override;
    void onDetached() override;
    void onLiveChanged(bool live) override;

private:
    friend class Navigation;

    /// Turns its object toward `heading` (the walk's x and z), at most turnSpeed degrees a second of game
    /// time; a walk too slow to have a heading keeps the facing it has.
    void turnToward(glm::vec2 heading, float gameDeltaSeconds);

    glm::vec3 destination_{0.f};
    bool hasDestination_ = false;

    Navigation* navigation_ = nullptr;
    // Its place in the navigation's list of live agents, and in the crowd once it stands on the surface.
    int listed_ = -1;
    int crowdIndex_ = -1;
    // What the crowd was last asked for; a new destination is compared with it.
    glm::vec3 aimedAt_{0.f};
    bool aimPending_ = false;
    bool stopped_ = false;
    // Where the agent last put its object: any other position means game code moved it.
    glm::vec3 placed_{0.f};
    glm::vec3 velocity_{0.f};
    bool reportedOffSurface_ = false;
};

}  // namespace dash
