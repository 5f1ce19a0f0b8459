/*
 * Marks at start-up which unbought paid skins the stored coins can buy: green labels for those
 * within the coins' tier, black ones with overlays for the rest.
 */
#include "game/shop/ShopButtonsController.h"

#include "game/common/SavedKeys.h"

namespace dash {

void ShopButtonsController::onStart() {
    currentMoneyAvailable = saved::kCoins.read(store());
    const int tier = skins::tierOf(currentMoneyAvailable);
    // Bought skins are the other behaviour's; skin 0 is never looked at.
    for (int number : skins::kDeclarationOrder) {
        const skins::Skin& skin = skins::skin(number);
        if (skin.isFree() || saved::purchaseKey(number).read(store()) == saved::kBought) continue;
        if (skins::affordableInTier(skin, tier)) {
            label(number).colour = Colour::green();
        } else {
            label(number).colour = Colour::black();
            // Overlays go on here for unbought skins only, while ChangePlayerMaterial's start-up
            // hides those of bought ones, so neither undoes the other.
            showOverlays(number, true);
        }
    }
}

}  // namespace dash
