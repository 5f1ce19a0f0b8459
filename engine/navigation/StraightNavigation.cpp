// The browser build's navigation: Recast/Detour's source cannot be had for it here, so agents walk
// in straight lines at their destinations over the ground they stand on, keep apart from each other,
// and do not path around walls. Only the browser build compiles this file (see engine/CMakeLists.txt);
// every other build walks agents with Detour's crowd (Navigation.cpp).
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/SurfaceCache.h"
#include "engine/physics/RigidBody.h"

namespace dash {

namespace {
// As the crowd's: a long hitch slows agents down rather than letting them jump.
constexpr float kMaxStepSeconds = static_cast<float>(World::kMaxStepsPerFrame * World::kFixedStep);
constexpr float kStoppingSlack = 0.25f;

glm::vec2 flat(const glm::vec3& v) {
    return {v.x, v.z};
}
}  // namespace

// Present while the scene has a surface: there is nothing to build, the ground is where agents stand.
struct Navigation::Detour {};

Navigation::Navigation(World& world) : world_(world) {}

Navigation::~Navigation() {
    for (NavAgent* agent : agents_) {
        agent->navigation_ = nullptr;
        agent->listed_ = agent->crowdIndex_ = -1;
    }
}

bool Navigation::hasSurface() const {
    return detour_ != nullptr;
}

int Navigation::polygonCount() const {
    return detour_ ? 1 : 0;
}

std::size_t Navigation::surfacesKept() const {
    return 0;
}

bool Navigation::nearestPoint(const glm::vec3& point, glm::vec3& onSurface) const {
    if (!hasSurface()) return false;
    onSurface = point;
    return true;
}

void Navigation::dropSurface() {
    for (NavAgent* agent : agents_)
        agent->crowdIndex_ = -1;
    detour_.reset();
}

void Navigation::buildSurface(World&) {
    surfaceDirty_ = false;
    detour_ = std::make_unique<Detour>();
    for (NavAgent* agent : agents_)
        join(*agent);
}

void Navigation::growCrowd(float) {}

bool Navigation::joinsNow() const {
    return detour_ != nullptr;
}

void Navigation::join(NavAgent& agent) {
    Object& object = agent.object();
    agent.placed_ = object.transform().position();
    agent.crowdIndex_ = agent.listed_;
    agent.stopped_ = false;
    if (RigidBody* body = object.get<RigidBody>()) {
        body->setKinematic(true);
        body->setPushes(false);
    }
}

void Navigation::leave(NavAgent& agent) {
    agent.crowdIndex_ = -1;
}

void Navigation::simulate(World& world, float gameDeltaSeconds) {
    if (surfaceDirty_ && surface_) buildSurface(world);
    if (!detour_) {
        if (!agents_.empty() && !surface_ && !reportedNoSurface_) {
            world.log("navigation agents wait: the scene has no navigation surface (a NavSurface component)");
            reportedNoSurface_ = true;
        }
        return;
    }
    if (!(gameDeltaSeconds > 0.f)) return;
    followTeleports();
    for (NavAgent* agent : agents_)
        if (agent->stoppingDistance > 0.f && agent->hasDestination_) keepStoppingDistance(*agent);
    placeObjects(gameDeltaSeconds);
}

void Navigation::followTeleports() {
    for (NavAgent* agent : agents_) {
        agent->crowdIndex_ = agent->listed_;
        agent->placed_ = agent->object().transform().position();
    }
}

void Navigation::aim(NavAgent&) {}
void Navigation::requestPath(NavAgent&) {}

void Navigation::keepStoppingDistance(NavAgent& agent) {
    const float distance = glm::distance(flat(agent.placed_), flat(agent.destination_));
    if (!agent.stopped_ && distance <= agent.stoppingDistance)
        agent.stopped_ = true;
    else if (agent.stopped_ && distance > agent.stoppingDistance + kStoppingSlack)
        agent.stopped_ = false;
}

void Navigation::placeObjects(float gameDeltaSeconds) {
    const float step = std::min(gameDeltaSeconds, kMaxStepSeconds);
    for (NavAgent* agent : agents_) {
        glm::vec2 wanted(0.f);
        if (agent->hasDestination_ && !agent->stopped_) {
            const glm::vec2 to = flat(agent->destination_) - flat(agent->placed_);
            const float distance = glm::length(to);
            // Slow down over the last stretch, as the crowd does, instead of circling the point.
            const float slowing = std::sqrt(2.f * agent->acceleration * distance);
            if (distance > 1e-4f) wanted = to / distance * std::min(agent->speed, slowing);
        }
        // Keep a body's width from every other agent.
        for (const NavAgent* other : agents_) {
            if (other == agent) continue;
            const glm::vec2 away = flat(agent->placed_) - flat(other->placed_);
            const float gap = glm::length(away);
            const float reach = agent->radius + other->radius;
            if (gap < reach && gap > 1e-4f)
                wanted += away / gap * (reach - gap) / reach * agent->speed * agent->separationWeight * 0.5f;
        }
        glm::vec2 velocity = flat(agent->velocity_);
        const glm::vec2 change = wanted - velocity;
        const float most = agent->acceleration * step;
        const float length = glm::length(change);
        velocity += length > most ? change / length * most : change;
        agent->velocity_ = glm::vec3(velocity.x, 0.f, velocity.y);

        Transform& transform = agent->object().transform();
        transform.setPosition(agent->placed_ + agent->velocity_ * step);
        agent->placed_ = transform.position();
        agent->turnToward(velocity, gameDeltaSeconds);
    }
}

}  // namespace dash
