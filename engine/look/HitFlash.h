#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Colour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Registration.h"

namespace dash {

/// The hit a player sees: when a solid object of the given tag runs into this one and is still there
/// at the end of the frame (nothing took the blow for it, as a shield does by removing the obstacle),
/// both show a flash of `colour` for a moment. With `passingHits`, a tagged trigger that passes into it
/// (a bullet) flashes this object alone; without, passing through (a pass-through obstacle) is no hit. Only
/// seen, and only where a host draws look effects (LookEffects): headless runs, physics and the trace are the
/// same with it or without.
class HitFlash : public Behaviour {
    DASH_COMPONENT(HitFlash, Behaviour)

    /// The tag of what hurts.
    std::string tag;
    Colour colour{1.f, 0.1f, 0.08f, 1.f};
    /// How much of `colour` is mixed into the looks' own at first, 0..1.
    float strength = 0.8f;
    /// Game seconds the flash lasts.
    float seconds = 0.25f;
    /// Whether a tagged trigger passing into the object is a hit too.
    bool passingHits = false;

    static void describe(Fields<HitFlash>& f) {
        f("tag", &HitFlash::tag)("colour", &HitFlash::colour)("strength", &HitFlash::strength)(
            "seconds", &HitFlash::seconds)("passingHits", &HitFlash::passingHits);
    }

protected:
    void onCollisionEntry(const Contact& contact) override;
    void onTriggerEntry(const Contact& contact) override;
    void onLateFrame() override;

private:
    bool counts(const Contact& contact) const;
    void flashAll(Object& root, double now) const;

    // Solid hits of this frame: whether they were taken away is known only once the frame's handlers ran.
    std::vector<ObjectRef> hits_;
    bool passedInto_ = false;
};

}  // namespace dash
