#include "engine/navigation/NavAgent.h"

#include <glm/geometric.hpp>

#include "engine/navigation/Navigation.h"

namespace dash {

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
    if (navigation_) navigation_->agentLiveChanged(*this, false);
    navigation_ = nullptr;
}

void NavAgent::onLiveChanged(bool live) {
    if (navigation_) navigation_->agentLiveChanged(*this, live);
}

}  // namespace dash
