/*
 * Copies the template under its own object; a missing template is logged only when copies were
 * asked for.
 */
#include "game/shop/PopulateGrid.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

void PopulateGrid::Populate() {
    Object* pattern = cellTemplate.get();
    if (pattern == nullptr) {
        if (numberToCreate > 0) log("PopulateGrid has no cell template to copy");
        return;
    }
    // Each call adds a full set again, as earlier children are not removed.
    for (int i = 0; i < numberToCreate; ++i)
        world().copy(*pattern, &object());
}

}  // namespace dash
