/*
 * Copies the parent's material late each frame; without a parent, or a look on either, nothing
 * changes.
 */
#include "game/shop/WearParentMaterial.h"

#include "engine/core/Object.h"
#include "engine/look/Look.h"

namespace dash {

void WearParentMaterial::onLateFrame() {
    Look* own = object().get<Look>();
    const Look* parents = object().parent() ? object().parent()->get<Look>() : nullptr;
    if (own && parents) own->material = parents->material;
}

}  // namespace dash
