/*
 * Fetches the saved skin number and the looks of the body and both hands once at start, switches
 * those looks on, then writes the skin's material into all three, at start and again every frame.
 */
#include "game/shop/SkinSetter.h"

#include "engine/core/Object.h"
#include "game/common/ObjectNames.h"
#include "game/shop/ChosenSkin.h"

namespace dash {

namespace {
Ref<Look> lookOf(const Object* object) {
    Look* look = object ? object->get<Look>() : nullptr;
    // A missing object, or one without a look, gives an empty reference.
    return look ? Ref<Look>(*look) : Ref<Look>();
}
}  // namespace

void SkinSetter::onStart() {
    materialNumber = wornSkin(*this);
    bodyRend = lookOf(&object());
    lefthandRend = lookOf(object().child(names::kLeftHand));
    rightHandRend = lookOf(object().child(names::kRightHand));
    // Switched on even where the scene has them off.
    for (const Ref<Look>* rend : {&bodyRend, &lefthandRend, &rightHandRend})
        (*rend)->setEnabled(true);
    dress();
}

void SkinSetter::onFrame() {
    dress();
}

void SkinSetter::dress() const {
    const std::string& worn = skinMaterial(material, materialNumber);
    bodyRend->material = worn;
    lefthandRend->material = worn;
    rightHandRend->material = worn;
}

}  // namespace dash
