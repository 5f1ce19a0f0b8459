/*
 * Stores a placement relative to the parent and works out world values on demand by climbing the
 * chain of parents, with no cached result. World setters convert into the parent's space and end
 * in the local setters, which refuse figures that are not finite and stamp accepted changes from a
 * counter shared by all worlds. Comparing those stamps with an earlier reading tells a caller
 * whether something it worked out still holds.
 */
#include "engine/core/Transform.h"

#include <atomic>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

namespace {
// Game code runs on the main thread, but worlds may be stepped side by side (benchmarks, tests).
std::atomic<std::uint64_t> placementChanges{0};

// Null for an object without a parent, which is where the climbs end.
const Transform* parentOf(const Object& owner) {
    const Object* parent = owner.parent();
    return parent ? &parent->transform() : nullptr;
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.f);
    // fmod keeps the sign, so -90 stays -90 and becomes 270 here.
    if (wrapped < 0.f) wrapped += 360.f;
    // A tiny negative such as -0.000001 rounds to exactly 360 when 360 is added, which would fall
    // outside the range.
    if (wrapped >= 360.f) wrapped -= 360.f;
    return wrapped;
}
}  // namespace

bool Transform::acceptable(bool isFinite) {
    if (isFinite) return true;
    // Outside a world there is no log to write to, so the flag stays unset and a later refusal can
    // still be reported.
    if (!reportedNonFinite_ && owner_.inWorld()) {
        reportedNonFinite_ = true;
        owner_.world().log("transform of \"" + owner_.name() +
                               "\": a placement that is not finite was refused; " +
                               "the object stays where it was",
                           &owner_);
    }
    return false;
}

std::uint64_t Transform::placementClock() {
    return placementChanges.load(std::memory_order_relaxed);
}

void Transform::touched() {
    // fetch_add returns the old count, so the stamp is one more: a reading of 41 taken before the
    // change is below the stamp 42, and one taken after is not.
    changedAt_ = placementChanges.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool Transform::unchangedSince(std::uint64_t reading) const {
    // A moved parent stamps itself and not its children, so the whole chain has to be checked.
    for (const Transform* at = this; at; at = parentOf(at->owner_))
        if (at->changedAt_ > reading) return false;
    return true;
}

void Transform::setLocalPosition(const glm::vec3& position) {
    // A refusal returns before the stamp, so results worked out earlier still count as unchanged.
    if (!acceptable(finite(position))) return;
    localPosition_ = position;
    touched();
}

void Transform::setLocalRotation(const glm::quat& rotation) {
    if (!acceptable(finite(rotation))) return;
    // Stored without normalising; setRotation() and rotate() do that before they call this.
    localRotation_ = rotation;
    touched();
}

void Transform::setLocalScale(const glm::vec3& scale) {
    if (!acceptable(finite(scale))) return;
    localScale_ = scale;
    touched();
}

glm::mat4 Transform::worldMatrix() const {
    // Translation x rotation x scale, built without multiplying by the zeros and ones of the three
    // factors: the same figures, at a fraction of the cost (placements are read every physics step).
    const glm::mat3 turn = glm::mat3_cast(localRotation_);
    glm::mat4 local(1.f);
    // Scaling comes before turning, so each scale factor multiplies a whole column of the
    // rotation.
    local[0] = glm::vec4(turn[0] * localScale_.x, 0.f);
    local[1] = glm::vec4(turn[1] * localScale_.y, 0.f);
    local[2] = glm::vec4(turn[2] * localScale_.z, 0.f);
    local[3] = glm::vec4(localPosition_, 1.f);
    const Transform* parent = parentOf(owner_);
    return parent ? parent->worldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
    const Transform* parent = parentOf(owner_);
    if (!parent) return localPosition_;
    // The 1 in the fourth place lets the parent's translation apply. The object's own rotation and
    // scale play no part in where it stands.
    return glm::vec3(parent->worldMatrix() * glm::vec4(localPosition_, 1.f));
}

void Transform::setPosition(const glm::vec3& worldPosition) {
    const Transform* parent = parentOf(owner_);
    if (!parent) return setLocalPosition(worldPosition);
    // A parent scaled to zero has no inverse; the division by zero gives figures that
    // setLocalPosition() refuses.
    setLocalPosition(glm::vec3(glm::inverse(parent->worldMatrix()) * glm::vec4(worldPosition, 1.f)));
}

glm::quat Transform::rotation() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->rotation() * localRotation_ : localRotation_;
}

// World rotation is parent times local, so the parent's is undone from the left: under a parent
// turned 30 degrees about y, a world turn of 90 is stored as 60.
void Transform::setRotation(const glm::quat& worldRotation) {
    const Transform* parent = parentOf(owner_);
    setLocalRotation(
        glm::normalize(parent ? glm::inverse(parent->rotation()) * worldRotation : worldRotation));
}

glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(fromEuler(degrees));
}

// Multiplies component by component and ignores turns between levels, so with uneven scales under
// a turned object it is an approximation.
glm::vec3 Transform::lossyScale() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->lossyScale() * localScale_ : localScale_;
}

void Transform::translate(const glm::vec3& offset, Space space) {
    // An object turned 90 degrees about y and moved by (0, 0, 1) in its own space goes along world
    // +x.
    setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
    // The axis may have any length but zero, which normalises to NaN and ends in a refusal.
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The rightmost turn acts first, so multiplying on the right turns about an own axis and on
    // the left about a world axis.
    if (space == Space::Self)
        setLocalRotation(glm::normalize(localRotation_ * turn));
    else
        setRotation(turn * rotation());
}

void Transform::lookAt(const glm::vec3& target) {
    const glm::vec3 direction = target - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation
    // stays.
    if (glm::dot(direction, direction) < 1e-12f) return;
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up(0.f, 1.f, 0.f);
    // Within about 0.8 degrees of straight up or down the cross product below nearly vanishes, so
    // +z stands in for up.
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    const glm::vec3 trueUp = glm::cross(forward, right);
    // The columns are where the object's x, y and z axes end up in the world.
    setRotation(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 Transform::toEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz: row 1, column 2 holds -sin(x); the rest follow from the same product.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm indexes by column first. Rounding can push the sine just past 1, where asin would give
    // NaN.
    const float sinX = glm::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sinX);
    float y = 0.f;
    float z = 0.f;
    if (std::abs(sinX) < 0.99999f) {
        // Both arguments carry the factor cos(x), which cancels in atan2 but nears zero when
        // looking straight up or down.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    // Since asin stays within 90 degrees of zero, angles may come back as a different triple for
    // the same rotation: (120, 0, 0) returns as about (60, 180, 180).
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

}  // namespace dash
