/*
 * Resolves which skin a character wears and which material belongs to it. wornSkin reads the store
 * at each call and falls back to skin 0 without correcting the stored number.
 */
#include "game/shop/ChosenSkin.h"

#include "engine/core/Behaviour.h"
#include "engine/core/FirstTime.h"
#include "engine/core/World.h"
#include "game/common/SavedKeys.h"
#include "game/shop/SkinCatalogue.h"

namespace dash {

int wornSkin(const Behaviour& reader) {
    World& world = reader.world();
    const int stored = saved::kMaterialNumber.read(world.store());
    if (skins::isSkinNumber(stored)) return stored;
    // Every character on every screen reads it: the player hears of it once a session.
    if (firstTimeIn(world, "no skin"))
        world.log("\"MaterialNumber\" holds " + std::to_string(stored) + ", which is no skin (0 to " +
                      std::to_string(skins::kCount - 1) + "): wearing skin 0",
                  &reader.object());
    return 0;
}

const std::string& skinMaterial(const std::vector<std::string>& materials, int skinNumber) {
    // The result is returned by reference, so the empty string must outlive the call.
    static const std::string kNone;
    // With three materials, skin 2 is the last that finds one and skin 3 gets the empty string.
    if (skinNumber < 0 || static_cast<std::size_t>(skinNumber) >= materials.size()) return kNone;
    return materials[static_cast<std::size_t>(skinNumber)];
}

}  // namespace dash
