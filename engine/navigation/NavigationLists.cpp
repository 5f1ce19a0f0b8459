// Navigation's lists of the surface and the live agents, the same whichever walks the agents: Detour's
// crowd (Navigation.cpp) or the browser build's straight walk (StraightNavigation.cpp).
#include "engine/core/Object.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"

namespace dash {

void Navigation::surfaceAttached(NavSurface& surface) {
    if (surface_ && surface_ != &surface)
        world_.log("a second navigation surface in " + surface.object().name() + " replaces the one in " +
                   surface_->object().name());
    surface_ = &surface;
    surfaceDirty_ = true;
}

void Navigation::surfaceDetached(NavSurface& surface) {
    // A surface that was replaced detaches later without effect, and its successor stays.
    if (surface_ != &surface) return;
    surface_ = nullptr;
    surfaceDirty_ = false;
    dropSurface();
}

void Navigation::surfaceChanged(NavSurface& surface) {
    if (surface_ == &surface) surfaceDirty_ = true;
}

void Navigation::sceneLoaded(World& world) {
    reportedNoSurface_ = false;
    // A set surfaceDirty_ implies a non-null surface_, which the Detour build dereferences:
    // detaching clears both.
    if (surfaceDirty_) buildSurface(world);
}

void Navigation::agentLiveChanged(NavAgent& agent, bool live) {
    if (live == (agent.listed_ >= 0)) return;
    if (live) {
        // Listed before joining, because join() may call growCrowd(), which sizes the crowd by
        // agents_ and joins the agents it finds there.
        agent.listed_ = static_cast<int>(agents_.size());
        agents_.push_back(&agent);
        agent.crowdIndex_ = -1;
        agent.reportedOffSurface_ = false;
        if (joinsNow()) join(agent);
        return;
    }
    leave(agent);
    // The last agent fills the gap, so nobody else shifts: with four agents, removing index 1
    // moves index 3 there. Removing the last one assigns it to itself, so listed_ is reset only
    // afterwards.
    NavAgent* last = agents_.back();
    agents_[static_cast<std::size_t>(agent.listed_)] = last;
    last->listed_ = agent.listed_;
    agents_.pop_back();
    agent.listed_ = -1;
    agent.velocity_ = glm::vec3(0.f);
}

void Navigation::destinationChanged(NavAgent& agent) {
    agent.aimPending_ = true;
}

}  // namespace dash
