#include "engine/navigation/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/navigation/CrowdSettings.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/SurfaceBuilder.h"
#include "engine/navigation/SurfaceCache.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

namespace dash {

namespace {
constexpr int kFirstCapacity = 64;
constexpr int kQueryNodes = 2048;
// How far around an agent's object, or a destination, a surface point is looked for.
constexpr float kSnapAcross = 3.f;
constexpr float kSnapUpDown = 3.f;
// A crowd update covers at most this much game time: after a long hitch agents slow down instead of
// jumping through walls, as physics does.
constexpr float kMaxStepSeconds = static_cast<float>(World::kMaxStepsPerFrame * World::kFixedStep);
// An agent that stopped short of its destination walks on once the destination is this much further.
constexpr float kStoppingSlack = 0.25f;

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

const float* raw(const glm::vec3& v) {
    return &v.x;
}

glm::vec3 vec(const float* v) {
    return {v[0], v[1], v[2]};
}

bool staticSolid(const Object& object, const BoxCollider& collider) {
    if (!collider.inPhysics() || collider.isTrigger()) return false;
    const RigidBody* body = object.get<RigidBody>();
    return body == nullptr || !body->enabled();
}
dtCrowdAgentParams paramsOf(const NavAgent& agent) {
    return crowdAgentParams({agent.radius, agent.height, agent.speed, agent.acceleration,
                             agent.separationWeight, agent.neighbourRange});
}
}  // namespace

struct Navigation::Detour {
    std::shared_ptr<dtNavMesh> mesh;  // shared with the cache of surfaces already made
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    int capacity = 0;
    float maxRadius = 0.f;
    int polygons = 0;
    // Recast lifts its polygons a cell above the ground they stand for; agents stand on the ground.
    float lift = 0.f;
    // Every agent usually chases the same point: the last snap is kept for the next agent of the step.
    glm::vec3 lastSnapFrom{std::nanf("")};
    dtPolyRef lastSnapRef = 0;
    glm::vec3 lastSnapTo{0.f};

    bool snap(const glm::vec3& point, dtPolyRef& ref, glm::vec3& onSurface) {
        if (point == lastSnapFrom) {
            ref = lastSnapRef;
            onSurface = lastSnapTo;
            return ref != 0;
        }
        const float extents[3] = {kSnapAcross, kSnapUpDown, kSnapAcross};
        ref = 0;
        float nearest[3] = {point.x, point.y, point.z};
        query->findNearestPoly(raw(point), extents, &filter, &ref, nearest);
        lastSnapFrom = point;
        lastSnapRef = ref;
        lastSnapTo = onSurface = vec(nearest);
        return ref != 0;
    }

    void forgetSnaps() { lastSnapFrom = glm::vec3(std::nanf("")); }
};

Navigation::Navigation(World& world) : madeSurfaces_(std::make_unique<SurfaceCache>()), world_(world) {}

Navigation::~Navigation() {
    for (NavAgent* agent : agents_) {
        agent->navigation_ = nullptr;
        agent->listed_ = agent->crowdIndex_ = -1;
    }
}

bool Navigation::hasSurface() const {
    return detour_ && detour_->polygons > 0;
}

int Navigation::polygonCount() const {
    return detour_ ? detour_->polygons : 0;
}

std::size_t Navigation::surfacesKept() const {
    return madeSurfaces_->size();
}

bool Navigation::nearestPoint(const glm::vec3& point, glm::vec3& onSurface) const {
    if (!hasSurface()) return false;
    dtPolyRef ref = 0;
    return detour_->snap(point, ref, onSurface);
}

// ---------------------------------------------------------------- the surface

void Navigation::dropSurface() {
    for (NavAgent* agent : agents_)
        agent->crowdIndex_ = -1;
    detour_.reset();
}

void Navigation::buildSurface(World& world) {
    surfaceDirty_ = false;
    dropSurface();
    const NavSurface& surface = *surface_;
    SurfaceGeometry geometry;
    for (Object* object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            const auto* collider = dynamic_cast<const BoxCollider*>(component.get());
            if (!collider || !staticSolid(*object, *collider)) continue;
            if ((static_cast<unsigned>(surface.layers) & (1u << static_cast<unsigned>(collider->layer()))) ==
                0)
                continue;
            geometry.addBox(object->transform().worldMatrix(), collider->center(), collider->size());
        }
    }
    SurfaceSettings settings;
    settings.cellSize = surface.cellSize;
    settings.cellHeight = surface.cellHeight;
    settings.agentRadius = surface.agentRadius;
    settings.agentHeight = surface.agentHeight;
    settings.maxClimb = surface.maxClimb;
    settings.maxSlope = surface.maxSlope;
    std::shared_ptr<dtNavMesh> mesh = madeSurfaces_->find(geometry, settings);
    if (!mesh) {
        std::string error;
        mesh = buildNavMesh(geometry, settings, error);
        if (!mesh) {
            world.log("no navigation surface for " + surface.object().name() + ": " + error);
            return;
        }
        madeSurfaces_->keep(std::move(geometry), settings, mesh);
    }
    auto detour = std::make_unique<Detour>();
    detour->query.reset(dtAllocNavMeshQuery());
    if (!detour->query || dtStatusFailed(detour->query->init(mesh.get(), kQueryNodes))) {
        world.log("no navigation surface for " + surface.object().name() +
                  ": Detour's query would not start");
        return;
    }
    detour->filter.setIncludeFlags(kWalkableFlag);
    detour->filter.setExcludeFlags(0);
    const dtNavMesh& constMesh = *mesh;
    const dtMeshTile* tile = constMesh.getTile(0);
    for (int i = 0; tile && tile->header && i < tile->header->polyCount; ++i)
        detour->polygons += (tile->polys[i].flags & kWalkableFlag) ? 1 : 0;
    detour->lift = surface.cellHeight;
    detour->mesh = std::move(mesh);
    detour_ = std::move(detour);
    growCrowd(surface.agentRadius);
}

// A crowd holds a fixed number of agents of at most one radius; past either it is made again, larger,
// and every agent joins it afresh where it stands.
void Navigation::growCrowd(float radius) {
    Detour& d = *detour_;
    int capacity = std::max(d.capacity, kFirstCapacity);
    while (capacity < static_cast<int>(agents_.size()))
        capacity *= 2;
    d.maxRadius = std::max({d.maxRadius, radius, 0.1f});
    d.crowd.reset(dtAllocCrowd());
    if (!d.crowd || !d.crowd->init(capacity, d.maxRadius, d.mesh.get())) {
        world_.log("the navigation crowd could not be made for " +
                   numberText(static_cast<long long>(capacity)) + " agents");
        d.crowd.reset();
        return;
    }
    d.capacity = capacity;
    setCrowdAvoidance(*d.crowd);
    d.crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
    d.crowd->getEditableFilter(0)->setExcludeFlags(0);
    for (NavAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
        join(*agent);
    }
}

// ---------------------------------------------------------------- agents

bool Navigation::joinsNow() const {
    return detour_ && detour_->crowd;
}

void Navigation::join(NavAgent& agent) {
    Detour& d = *detour_;
    if (agent.radius > d.maxRadius || static_cast<int>(agents_.size()) > d.capacity) {
        growCrowd(agent.radius);  // joins every listed agent, this one too
        return;
    }
    Object& object = agent.object();
    const glm::vec3 at = object.transform().position() - glm::vec3(0.f, agent.baseOffset, 0.f);
    dtPolyRef ref = 0;
    glm::vec3 onSurface{0.f};
    agent.placed_ = object.transform().position();
    if (!d.snap(at, ref, onSurface)) {
        if (!agent.reportedOffSurface_)
            world_.log("navigation agent of " + object.name() + " stands off the navigation surface, at " +
                       numberText(at.x) + ", " + numberText(at.y) + ", " + numberText(at.z) +
                       "; it stays there until it is moved onto it");
        agent.reportedOffSurface_ = true;
        return;
    }
    const dtCrowdAgentParams params = paramsOf(agent);
    const int index = d.crowd->addAgent(raw(onSurface), &params);
    if (index < 0) return;  // the capacity check above makes this unreachable
    agent.crowdIndex_ = index;
    agent.stopped_ = false;
    agent.aimPending_ = agent.hasDestination_;
    // The agent moves its object from now on: a body on it must follow, never push or be pushed.
    if (RigidBody* body = object.get<RigidBody>()) {
        body->setKinematic(true);
        body->setPushes(false);
    }
}

void Navigation::leave(NavAgent& agent) {
    if (agent.crowdIndex_ < 0 || !detour_ || !detour_->crowd) {
        agent.crowdIndex_ = -1;
        return;
    }
    detour_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
}

// ---------------------------------------------------------------- the step

void Navigation::simulate(World& world, float gameDeltaSeconds) {
    if (surfaceDirty_ && surface_) buildSurface(world);
    if (!detour_ || !detour_->crowd) {
        if (!agents_.empty() && !surface_ && !reportedNoSurface_) {
            world.log("navigation agents wait: the scene has no navigation surface (a NavSurface component)");
            reportedNoSurface_ = true;
        }
        return;
    }
    if (!(gameDeltaSeconds > 0.f)) return;  // time scale 0: nobody walks
    detour_->forgetSnaps();
    followTeleports();
    for (NavAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        if (agent->aimPending_) aim(*agent);
        if (agent->stoppingDistance > 0.f && agent->hasDestination_) keepStoppingDistance(*agent);
    }
    detour_->crowd->update(std::min(gameDeltaSeconds, kMaxStepSeconds), nullptr);
    placeObjects(gameDeltaSeconds);
}

// Game code that moves an agent's object (a spawn point, a teleport) puts the agent there.
void Navigation::followTeleports() {
    for (NavAgent* agent : agents_) {
        const glm::vec3 now = agent->object().transform().position();
        if (now == agent->placed_ && agent->crowdIndex_ >= 0) continue;
        if (now == agent->placed_ && agent->reportedOffSurface_) continue;  // still off: wait for a move
        leave(*agent);
        agent->reportedOffSurface_ = false;
        join(*agent);
    }
    for (NavAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        // Fields are public: a changed speed or size reaches the crowd here.
        const dtCrowdAgent* crowdAgent = detour_->crowd->getAgent(agent->crowdIndex_);
        const dtCrowdAgentParams wanted = paramsOf(*agent);
        const dtCrowdAgentParams& has = crowdAgent->params;
        if (wanted.radius != has.radius || wanted.height != has.height || wanted.maxSpeed != has.maxSpeed ||
            wanted.maxAcceleration != has.maxAcceleration ||
            wanted.separationWeight != has.separationWeight ||
            wanted.collisionQueryRange != has.collisionQueryRange)
            detour_->crowd->updateAgentParameters(agent->crowdIndex_, &wanted);
    }
}

void Navigation::aim(NavAgent& agent) {
    agent.aimPending_ = false;
    if (!agent.hasDestination_) {
        detour_->crowd->resetMoveTarget(agent.crowdIndex_);
        return;
    }
    if (agent.stopped_) return;  // keepStoppingDistance decides when it walks on
    Detour& d = *detour_;
    dtCrowdAgent* crowdAgent = d.crowd->getEditableAgent(agent.crowdIndex_);
    const glm::vec3 target = agent.destination_;
    if (glm::distance(target, agent.aimedAt_) < kIgnoredMove &&
        crowdAgent->targetState != DT_CROWDAGENT_TARGET_NONE &&
        crowdAgent->targetState != DT_CROWDAGENT_TARGET_FAILED)
        return;
    if (crowdAgent->targetState == DT_CROWDAGENT_TARGET_VALID && crowdAgent->corridor.getPathCount() > 0 &&
        glm::distance(target, vec(crowdAgent->corridor.getTarget())) <= kRetargetDistance) {
        // A short move keeps the corridor: its end slides over the surface to the new point, a few
        // polygons of work instead of a path search.
        if (crowdAgent->corridor.moveTargetPosition(raw(target), d.query.get(), &d.filter)) {
            crowdAgent->targetRef = crowdAgent->corridor.getLastPoly();
            dtVcopy(crowdAgent->targetPos, crowdAgent->corridor.getTarget());
            agent.aimedAt_ = target;
            // A wall between the old end and the new point holds the end back: then search after all.
            if (glm::distance(vec(crowdAgent->targetPos), target) <= kRetargetDistance) return;
        }
    }
    requestPath(agent);
}

void Navigation::requestPath(NavAgent& agent) {
    Detour& d = *detour_;
    dtPolyRef ref = 0;
    glm::vec3 onSurface{0.f};
    agent.aimedAt_ = agent.destination_;
    if (!d.snap(agent.destination_, ref, onSurface)) {
        d.crowd->resetMoveTarget(agent.crowdIndex_);
        return;
    }
    d.crowd->requestMoveTarget(agent.crowdIndex_, ref, raw(onSurface));
}

void Navigation::keepStoppingDistance(NavAgent& agent) {
    const dtCrowdAgent* crowdAgent = detour_->crowd->getAgent(agent.crowdIndex_);
    const float distance = glm::distance(vec(crowdAgent->npos), agent.destination_);
    if (!agent.stopped_ && distance <= agent.stoppingDistance) {
        agent.stopped_ = true;
        detour_->crowd->resetMoveTarget(agent.crowdIndex_);
    } else if (agent.stopped_ && distance > agent.stoppingDistance + kStoppingSlack) {
        agent.stopped_ = false;
        requestPath(agent);
    }
}

void Navigation::placeObjects(float gameDeltaSeconds) {
    for (NavAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        const dtCrowdAgent* crowdAgent = detour_->crowd->getAgent(agent->crowdIndex_);
        agent->velocity_ = vec(crowdAgent->vel);
        Transform& transform = agent->object().transform();
        transform.setPosition(vec(crowdAgent->npos) + glm::vec3(0.f, agent->baseOffset - detour_->lift, 0.f));
        agent->placed_ = transform.position();
        agent->turnToward({agent->velocity_.x, agent->velocity_.z}, gameDeltaSeconds);
    }
}

}  // namespace dash
