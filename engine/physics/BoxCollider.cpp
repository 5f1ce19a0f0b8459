/*
 * Holds what a box collider is set to and passes changes on to PhysicsWorld. The setters store a
 * value and then call colliderChanged, but only between onAttached and onDetached, while physics_
 * is set; outside that time they just store. fit measures the renderers on and under the object
 * with addModelBounds and takes size and centre from the result.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <limits>

#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/look/Look.h"
#include "engine/physics/PhysicsWorld.h"

namespace dash {

namespace {
struct Bounds {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};
    bool empty = true;
};

// Every renderer of the object and of the objects under it, as a box in the object's own unscaled axes.
void addModelBounds(const Object& at, const glm::mat4& toOwnAxes, Bounds& bounds) {
    // toOwnAxes is the inverse of the fitted object's world matrix, so for that object itself the
    // product is the identity and its scale drops out: a mesh of half extent 0.5 gives size 1 even
    // on an object scaled by 2.
    const glm::mat4 toOwn = toOwnAxes * at.transform().worldMatrix();
    for (const auto& component : at.components()) {
        const auto* renderer = dynamic_cast<const Look*>(component.get());
        if (!renderer) continue;
        const glm::vec3 half = renderer->halfExtents();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                  (corner & 4) ? half.z : -half.z);
            const glm::vec3 own(toOwn * glm::vec4(local, 1.f));
            bounds.low = glm::min(bounds.low, own);
            bounds.high = glm::max(bounds.high, own);
        }
        bounds.empty = false;
    }
    for (const Object* child : at.children())
        addModelBounds(*child, toOwnAxes, bounds);
}
}  // namespace

// physics_ and body_ stay null, so the copy is unknown to physics until its own onAttached. A new
// authored field must be added here, or copies lose it.
BoxCollider::BoxCollider(const BoxCollider& other)
    : Component(other),
      size_(other.size_),
      center_(other.center_),
      isTrigger_(other.isTrigger_),
      layer_(other.layer_),
      mask_(other.mask_),
      copied_(true) {}

void BoxCollider::setLayer(int layer) {
    // Before attachment the number is refused without a log line. The bound also keeps the shift
    // in meets below 32.
    if (layer < 0 || layer >= kLayerCount) {
        if (attached())
            world().log("box collider of " + object().name() + ": layer " +
                        numberText(static_cast<long long>(layer)) + " is outside 0..31; it stays on layer " +
                        numberText(static_cast<long long>(layer_)));
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    if (physics_) physics_->colliderChanged(*this);
}

void BoxCollider::setMask(int mask) {
    if (mask == mask_) return;
    mask_ = mask;
    if (physics_) physics_->colliderChanged(*this);
}

// Both sides must agree. Layer 2 with mask 8 meets layer 3 with mask 4, since 8 has bit 3 and 4
// has bit 2; were the other mask 1, they would not meet.
bool BoxCollider::meets(const BoxCollider& other) const {
    const auto bit = [](int layer) { return 1u << static_cast<unsigned>(layer); };
    return (static_cast<unsigned>(mask_) & bit(other.layer_)) != 0 &&
           (static_cast<unsigned>(other.mask_) & bit(layer_)) != 0;
}

void BoxCollider::setSize(const glm::vec3& size) {
    // Before the equality test, so that setting the size it already has still cancels a fit.
    if (physics_) physics_->cancelFit(*this);
    if (size == size_) return;
    size_ = size;
    if (physics_) physics_->colliderChanged(*this);
}

void BoxCollider::setCenter(const glm::vec3& center) {
    if (physics_) physics_->cancelFit(*this);
    if (center == center_) return;
    center_ = center;
    if (physics_) physics_->colliderChanged(*this);
}

void BoxCollider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (physics_) physics_->colliderChanged(*this);
}

void BoxCollider::fitToModel() {
    fit(true);
}

void BoxCollider::fit(bool report) {
    if (!attached()) return;
    if (physics_) physics_->cancelFit(*this);
    const Object& own = object();
    const glm::mat4 toWorld = own.transform().worldMatrix();
    // A matrix with determinant 0 has no inverse, and addModelBounds needs one.
    if (glm::determinant(toWorld) == 0.f) {
        if (report)
            world().log("cannot fit the box collider of " + own.name() +
                        " to its model: its scale is 0 on an axis");
        return;
    }
    Bounds bounds;
    addModelBounds(own, glm::inverse(toWorld), bounds);
    if (bounds.empty) {
        // Added at run time to an object without a model: it simply keeps its size.
        if (report)
            world().log("cannot fit the box collider of " + own.name() +
                        " to its model: it has no mesh renderer");
        return;
    }
    // Written straight to the fields, so that physics hears of both in one call instead of one per
    // setter.
    size_ = bounds.high - bounds.low;
    center_ = (bounds.high + bounds.low) * 0.5f;
    if (physics_) physics_->colliderChanged(*this);
}

void BoxCollider::onAttached() {
    // Scene files set the layer without the setter: a number out of range is reported here, once.
    if (layer_ < 0 || layer_ >= kLayerCount) {
        world().log("box collider of " + object().name() + ": layer " +
                    numberText(static_cast<long long>(layer_)) + " is outside 0..31; it is put on layer 0");
        layer_ = 0;
    }
    physics_ = &world().service<PhysicsWorld>();
    // Last, so that physics is given a collider whose layer is already in range and whose physics_
    // is set.
    physics_->colliderAttached(*this);
}

void BoxCollider::onDetached() {
    if (physics_) physics_->colliderDetached(*this);
    physics_ = nullptr;
}

void BoxCollider::onLiveChanged(bool live) {
    if (physics_) physics_->colliderLiveChanged(*this, live);
}

}  // namespace dash
