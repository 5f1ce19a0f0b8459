/*
 * Gathers tagged contacts as they are reported, then turns them into flashes in the late frame.
 * Solid hits are held as references and looked up again there, so an object gone by then flashes
 * nothing; trigger hits leave just a flag.
 */
#include "engine/look/HitFlash.h"

#include <algorithm>

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/look/Look.h"
#include "engine/look/LookEffects.h"

namespace dash {

bool HitFlash::counts(const Contact& contact) const {
    return contact.otherTag == tag && world().findService<LookEffects>() != nullptr;
}

void HitFlash::onCollisionEntry(const Contact& contact) {
    if (counts(contact)) hits_.push_back(contact.other);
}

void HitFlash::onTriggerEntry(const Contact& contact) {
    if (passingHits && counts(contact)) passedInto_ = true;
}

void HitFlash::onLateFrame() {
    if (hits_.empty() && !passedInto_) return;
    const double now = world().time();
    bool hurt = passedInto_;
    passedInto_ = false;
    // A hit whose object is gone leaves `hurt` as it was, so it alone cannot make this object
    // flash.
    for (const ObjectRef& hit : hits_)
        if (Object* other = hit.get()) {
            flashAll(*other, now);
            hurt = true;
        }
    hits_.clear();
    if (hurt) flashAll(object(), now);
}

void HitFlash::flashAll(Object& root, double now) const {
    // Alpha carries the share to mix in, so a strength of 1.5 acts as 1 and `colour`'s own alpha
    // is unused.
    const Colour mixed{colour.r, colour.g, colour.b, std::clamp(strength, 0.f, 1.f)};
    for (const auto& component : root.components())
        if (auto* look = dynamic_cast<Look*>(component.get())) look->flash(mixed, now, seconds);
    for (Object* child : root.children())
        flashAll(*child, now);
}

}  // namespace dash
