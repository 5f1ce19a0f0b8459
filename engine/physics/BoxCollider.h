#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Registration.h"

namespace dash {

class ColliderBody;
class PhysicsWorld;

/// A box that touches other colliders: solid, or a trigger that only reports entries.
/// Without a rigid body on its object it is static (or moved by its transform).
class BoxCollider : public Component {
    DASH_COMPONENT(BoxCollider, Component)

    BoxCollider() = default;
    /// A copy takes the authored fields (size, centre, trigger flag as it is now), never the Bullet side.
    BoxCollider(const BoxCollider& other);

    /// Layers are numbered 0..31; a collider is on one of them.
    static constexpr int kLayerCount = 32;
    /// The mask of a collider that meets every layer.
    static constexpr int kEveryLayer = -1;

    static void describe(Fields<BoxCollider>& f) {
        f("size", &BoxCollider::size_)("center", &BoxCollider::center_)(
            "isTrigger", &BoxCollider::isTrigger_)("layer", &BoxCollider::layer_)("mask",
                                                                                  &BoxCollider::mask_);
    }

    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    bool isTrigger() const { return isTrigger_; }
    /// A trigger reports entries and lets bodies pass; copies take the flag as it is when copied.
    void setTrigger(bool trigger);
    /// The layer this collider is on (0..31).
    int layer() const { return layer_; }
    /// Moves the collider to another layer; a number outside 0..31 is reported and changes nothing.
    void setLayer(int layer);
    /// Bit n set: the collider meets colliders on layer n. Two colliders touch only when each one's mask
    /// holds the other's layer.
    int mask() const { return mask_; }
    void setMask(int mask);
    /// True when this collider and `other` may touch, judged from both sides.
    bool meets(const BoxCollider& other) const;

    /// Sizes the box to the object's mesh (done by itself when added while the game runs).
    void fitToModel();
    /// True while the collider takes part in physics (enabled, on an active object).
    bool inPhysics() const { return body_ != nullptr; }

protected:
    void onAttached() override;
    void onDetached() override;
    void onLiveChanged(bool live) override;

private:
    friend class PhysicsWorld;

    /// Fits to the model; `report` says whether a missing model is worth a log line.
    void fit(bool report);

    glm::vec3 size_{1.f};
    glm::vec3 center_{0.f};
    bool isTrigger_ = false;
    int layer_ = 0;
    int mask_ = kEveryLayer;

    PhysicsWorld* physics_ = nullptr;
    ColliderBody* body_ = nullptr;
    // Set by the copy constructor: a copy keeps the size it was copied with instead of fitting its model.
    bool copied_ = false;
};

}  // namespace dash
