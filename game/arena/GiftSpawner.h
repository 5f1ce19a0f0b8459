#pragma once

#include <array>
#include <glm/vec3.hpp>

#include "engine/core/Registration.h"
#include "engine/physics/RigidBody.h"

namespace dash {

/// On every enemy: bursts one of three confetti effects when the enemy dies, and drops one of twenty
/// gifts where it stands when it is removed.
class GiftSpawner : public Behaviour {
    DASH_COMPONENT(GiftSpawner, Behaviour)

    /// The gift templates, one of which is copied per dropped gift.
    ObjectRef giftTemplate0, giftTemplate1, giftTemplate2, giftTemplate3, giftTemplate4, giftTemplate5,
        giftTemplate6, giftTemplate7, giftTemplate8, giftTemplate9, giftTemplate10, giftTemplate11,
        giftTemplate12, giftTemplate13, giftTemplate14, giftTemplate15, giftTemplate16, giftTemplate17,
        giftTemplate18, giftTemplate19;
    /// The confetti templates, one of which is copied per death.
    ObjectRef particles, particles2, particles3;

    static void describe(Fields<GiftSpawner>& f);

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
    std::array<const ObjectRef*, 20> gifts() const;

    /// The body of the gift made last.
    Ref<RigidBody> rigitBody;
};

}  // namespace dash
