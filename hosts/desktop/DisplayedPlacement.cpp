/*
 * Works out where objects are drawn by laying waves, spins, leans and pulses over their stored
 * transforms, which it leaves unchanged. Each frame `begin` must run first: it empties the cache,
 * copies the world's clock and advances the travel and lean kept in active objects' enabled
 * motions. After that `of` composes matrices up the parent chain and caches them by object, while
 * `ofCamera` adds just the camera's own motion. Both take the motion from `pose`, which reads the
 * stored state without changing it.
 */
#include "hosts/desktop/DisplayedPlacement.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/look/Motion.h"

namespace dash {

namespace {

constexpr float kTwoPi = 6.2831853f;
// How quickly a lean follows the sideways speed: most of the way in a fifth of a second.
constexpr float kLeanFollow = 10.f;

const Object& topmost(const Object& object) {
    const Object* at = &object;
    while (at->parent())
        at = at->parent();
    return *at;
}

glm::mat4 localMatrix(const Object& object) {
    const Transform& t = object.transform();
    return glm::translate(glm::mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.f), t.localScale());
}

// A near-zero axis falls back to +y, which avoids a division by zero and still gives `angleAxis` a
// unit vector.
glm::vec3 unit(const glm::vec3& axis) {
    const float length = glm::length(axis);
    return length > 1e-6f ? axis / length : glm::vec3(0.f, 1.f, 0.f);
}

}  // namespace

void DisplayedPlacement::begin(World& world) {
    // Entries are keyed by address and hold last frame's matrices. Kept any longer, they would
    // draw a moved object at its old place, or give a new object at a reused address another one's
    // matrix.
    cache_.clear();
    time_ = world.time();
    deltaTime_ = world.deltaTime();
    anyMotion_ = false;
    for (Object* object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (Motion* motion = object->get<Motion>(); motion && motion->enabled()) {
            anyMotion_ = true;
            advance(*motion, *object);
        }
    }
}

void DisplayedPlacement::advance(Motion& motion, const Object& object) {
    Motion::Drawn& drawn = motion.drawn;
    const glm::vec3 root = topmost(object).transform().position();
    // The first sighting just records the position, or the distance from the initial value would
    // count as travel. A zero time step does the same, which also keeps it away from the division
    // below.
    if (!drawn.seen || deltaTime_ <= 0.f) {
        drawn.seen = true;
        drawn.rootPosition = root;
        return;
    }
    const glm::vec3 moved = root - drawn.rootPosition;
    drawn.rootPosition = root;
    // A teleport (a restart, the ground's jump) is not a stride.
    if (glm::length(moved) > 50.f) return;
    // Travel is the root's distance along z, counted up in both directions, so the stride never
    // runs backwards.
    drawn.travelled += static_cast<double>(std::abs(moved.z));
    // Moving 0.05 in x over 0.01 s is 5 units a second; with `leanAtSpeed` 10 that gives a target
    // of 0.5. The lean then closes a tenth of the gap this frame, and the `min` below prevents
    // overshoot on steps longer than 0.1 s.
    const float sideways = std::clamp(moved.x / deltaTime_ / std::max(motion.leanAtSpeed, 0.01f), -1.f, 1.f);
    drawn.lean += (sideways - drawn.lean) * std::min(1.f, deltaTime_ * kLeanFollow);
}

DisplayedPlacement::Pose DisplayedPlacement::pose(const Motion& motion) const {
    double cycles = static_cast<double>(motion.phase) + static_cast<double>(motion.cyclesPerSecond) * time_;
    if (motion.unitsPerCycle > 0.f)
        cycles += motion.drawn.travelled / static_cast<double>(motion.unitsPerCycle);
    // The whole cycles are dropped while still in double, so the float sine stays precise in a
    // long run: 2.25 cycles become 0.25, where the wave peaks at 1.
    const float wave = std::sin(kTwoPi * static_cast<float>(cycles - std::floor(cycles)));
    Pose pose;
    // Swing goes both ways, but the bounce takes the wave's absolute value, so it peaks twice a
    // cycle and stays on one side.
    pose.offset = motion.swing * wave + motion.bounce * std::abs(wave);
    if (motion.turnDegrees != 0.f)
        pose.turn = glm::angleAxis(glm::radians(motion.turnDegrees * wave), unit(motion.turnAxis));
    if (motion.spinDegreesPerSecond != 0.f) {
        const double turns = static_cast<double>(motion.spinDegreesPerSecond) * time_ / 360.0;
        pose.turn = pose.turn * glm::angleAxis(kTwoPi * static_cast<float>(turns - std::floor(turns)),
                                               unit(motion.spinAxis));
    }
    // Leaning right brings the top towards +x: a turn about forward by minus the angle.
    if (motion.leanDegrees != 0.f)
        pose.turn = pose.turn * glm::angleAxis(glm::radians(-motion.leanDegrees * motion.drawn.lean),
                                               glm::vec3(0.f, 0.f, 1.f));
    pose.grow = 1.f + motion.pulse * wave;
    return pose;
}

const glm::mat4& DisplayedPlacement::of(const Object& object) {
    if (auto found = cache_.find(&object); found != cache_.end()) return found->second;
    glm::mat4 placement;
    if (!anyMotion_) {
        placement = object.transform().worldMatrix();
    } else {
        const Motion* motion = object.get<Motion>();
        if (motion && !motion->enabled()) motion = nullptr;
        glm::mat4 local = localMatrix(object);
        if (motion) {
            const Pose moved = pose(*motion);
            const Transform& t = object.transform();
            local = glm::translate(glm::mat4(1.f), t.localPosition() + moved.offset) *
                    glm::mat4_cast(t.localRotation() * moved.turn) *
                    glm::scale(glm::mat4(1.f), t.localScale() * moved.grow);
        }
        // The recursion caches every ancestor too, so siblings reuse their parent's matrix.
        placement = object.parent() ? of(*object.parent()) * local : local;
    }
    // An `unordered_map` does not move its elements when it grows, so the returned reference lasts
    // through later calls, until `begin` clears the cache.
    return cache_.emplace(&object, placement).first->second;
}

void DisplayedPlacement::ofCamera(const Object& camera, glm::vec3& position, glm::quat& rotation) {
    position = camera.transform().position();
    rotation = camera.transform().rotation();
    const Motion* motion = camera.get<Motion>();
    if (motion == nullptr || !motion->enabled()) return;
    const Pose moved = pose(*motion);
    // The offset is in the carrier's own units, as every other motion's is.
    position +=
        camera.parent() ? glm::mat3(camera.parent()->transform().worldMatrix()) * moved.offset : moved.offset;
    rotation = rotation * moved.turn;
}

}  // namespace dash
