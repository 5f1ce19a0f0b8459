#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Registration.h"
#include "engine/physics/RigidBody.h"

namespace dash {

/// On every enemy: bursts one of three confetti effects when the enemy dies, and drops one of twenty
/// gifts where it stands when it is removed.
class GiftSpawner : public Behaviour {
    DASH_COMPONENT(GiftSpawner, Behaviour)

    /// The gift templates, one of which is copied per dropped gift.
    std::vector<ObjectRef> giftTemplates;
    /// The confetti templates, one of which is copied per death.
    ObjectRef particles, particles2, particles3;

    static void describe(Fields<GiftSpawner>& f);

    /// A drop picks one of this many gift templates, each equally likely; the arena's content checks
    /// that the scene gives exactly this many.
    static constexpr int kGiftTemplates = 20;
    /// Every gift copy gets this local scale, whatever its template's.
    static constexpr glm::vec3 kGiftScale{2.03f, 2.4f, 3.4f};
    static constexpr float kGiftMass = 3.f;
    /// The hop a gift starts with, straight up.
    static constexpr glm::vec3 kGiftHop{0.f, 10.f, 0.f};
    /// Game seconds before a confetti copy removes itself.
    static constexpr float kConfettiSeconds = 5.f;

    /// A burst of confetti at `position` (world), removed 5 seconds later.
    void SpawnConfetti(glm::vec3 position);
    /// A gift at this object's position, with a body of its own that hops up and lands.
    void SpawnGift();

private:
    /// The body of the gift made last.
    Ref<RigidBody> rigitBody;
};

}  // namespace dash
