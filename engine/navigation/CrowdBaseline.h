#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/navigation/CrowdSettings.h"
#include "engine/navigation/SurfaceBuilder.h"

namespace dash {

/// Agents in a bare DetourCrowd on a surface made from boxes, with none of the engine around them: the
/// yardstick against which benchmarks measure what our navigation costs on top of Detour itself. The
/// agents walk as ours do (same crowd settings); what to aim at and when is the caller's.
class CrowdBaseline {
public:
    CrowdBaseline(const SurfaceGeometry& geometry, const SurfaceSettings& settings, int capacity);
    ~CrowdBaseline();
    CrowdBaseline(const CrowdBaseline&) = delete;
    CrowdBaseline& operator=(const CrowdBaseline&) = delete;

    /// False when the surface or the crowd could not be made.
    bool ready() const;
    /// An agent at the surface point nearest `position`; its index, or -1 when there is no room or surface.
    int add(const glm::vec3& position, const CrowdAgentShape& shape);
    void remove(int index);
    /// Asks for a path to the surface point nearest `target`.
    void aim(int index, const glm::vec3& target);
    /// Forgets the target: the agent slows down and stands.
    void stop(int index);
    void update(float seconds);
    glm::vec3 position(int index) const;

private:
    struct Detour;
    std::unique_ptr<Detour> detour_;
};

}  // namespace dash
