/*
 * Holds an agent's destination and reports changes of it, and of being live, to the world's
 * Navigation. That link exists only between onAttached() and onDetached(); outside it a
 * destination is just stored. Turning is separate: turnToward() takes a velocity and turns the
 * object by a limited step.
 */
#include "engine/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/navigation/Navigation.h"

namespace dash {

// Leaves out `navigation_`: a copy keeps the destination but gets its link in its own
// onAttached().
NavAgent::NavAgent(const NavAgent& other)
    : Component(other),
      speed(other.speed),
      acceleration(other.acceleration),
      radius(other.radius),
      height(other.height),
      separationWeight(other.separationWeight),
      neighbourRange(other.neighbourRange),
      stoppingDistance(other.stoppingDistance),
      turnSpeed(other.turnSpeed),
      baseOffset(other.baseOffset),
      destination_(other.destination_),
      hasDestination_(other.hasDestination_) {}

void NavAgent::setDestination(const glm::vec3& target) {
    // Measured from the last accepted target, so many tiny moves add up until one gets through.
    if (hasDestination_ && glm::distance(target, destination_) < Navigation::kIgnoredMove) return;
    destination_ = target;
    hasDestination_ = true;
    if (navigation_) navigation_->destinationChanged(*this);
}

void NavAgent::resetPath() {
    if (!hasDestination_) return;
    hasDestination_ = false;
    if (navigation_) navigation_->destinationChanged(*this);
}

void NavAgent::onAttached() {
    navigation_ = &world().service<Navigation>();
}

void NavAgent::onDetached() {
    // Must come before the link is cleared, or Navigation would not hear that the agent is gone.
    if (navigation_) navigation_->agentLiveChanged(*this, false);
    navigation_ = nullptr;
}

void NavAgent::onLiveChanged(bool live) {
    if (navigation_) navigation_->agentLiveChanged(*this, live);
}

void NavAgent::turnToward(glm::vec2 heading, float gameDeltaSeconds) {
    // Below this speed a walk's direction is noise, not a way to face.
    constexpr float kTurningSpeed = 0.1f;
    if (turnSpeed <= 0.f || glm::length(heading) < kTurningSpeed) return;
    Transform& transform = object().transform();
    // Forward is +z and x is right: a heading's yaw about +y is atan2(x, z).
    const float wanted = std::atan2(heading.x, heading.y);
    const glm::vec3 forward = transform.forward();
    const float current = std::atan2(forward.x, forward.z);
    // Takes the short way round: from 170 to -170 degrees the difference is -340, which becomes
    // 20.
    float turn = std::remainder(wanted - current, 2.f * glm::pi<float>());
    // At a `turnSpeed` of 90, a frame of 0.1 seconds turns at most 9 degrees.
    const float most = glm::radians(turnSpeed) * gameDeltaSeconds;
    turn = std::clamp(turn, -most, most);
    // Built from yaw alone, so any pitch or roll is lost.
    transform.setRotation(glm::angleAxis(current + turn, glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace dash
