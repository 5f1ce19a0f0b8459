/*
 * Keeps the shop's skin choice in the saved store and rebuilds the screen from it. Start-up reads
 * the worn skin and the coins, then sets labels, overlays, camera colour and preview. A press goes
 * through ChangeMaterial to the free or the paid path, which writes the store and then reloads the
 * scene, so start-up runs again on the new state. The coins held in memory are therefore a
 * snapshot that lasts for one load.
 */
#include "game/shop/ChangePlayerMaterial.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/Scenes.h"
#include "game/common/Saturating.h"
#include "game/common/SavedKeys.h"
#include "game/shop/ChosenSkin.h"
#include "game/shop/PurchaseCelebration.h"

namespace dash {

namespace {
constexpr std::string_view kSelected = "Selected";
constexpr std::string_view kSelect = "Select";
}  // namespace

// Adding the negated coins gives the shortfall: price 500 with 380 held gives "120 more coins",
// and with 499 held "1 more coin".
std::string ChangePlayerMaterial::shortOfCoinsText(int price, int coins) {
    const int more = saturatingAdd(price, -coins);
    return "You need " + std::to_string(more) + " more " + (more == 1 ? "coin" : "coins") +
           "\n(this skin costs " + std::to_string(price) + ").\nEarn them in a run or in the arena.";
}

bool ChangePlayerMaterial::bought(int number) const {
    return saved::purchaseKey(number).read(store()) == saved::kBought;
}

void ChangePlayerMaterial::onStart() {
    materialNumber = wornSkin(*this);
    currentMoneyAvailable = saved::kCoins.read(store());
    if (Look* look = object().get<Look>()) rend = Ref<Look>(*look);
    rend->setEnabled(true);
    rend->material = skinMaterial(material, materialNumber);

    for (int number : skins::kDeclarationOrder) {
        if (!bought(number)) continue;
        label(number).setText(std::string(kSelect));
        // Only paid skins have their overlays hidden here.
        if (!skins::skin(number).isFree()) showOverlays(number, false);
    }
    // After the walk above, so that the chosen skin reads "Selected", not "Select".
    if (const auto colour = skins::skin(materialNumber).camera()) mainCamera->background = *colour;
    label(materialNumber).setText(std::string(kSelected));
}

void ChangePlayerMaterial::onFrame() {
    // This is how a new choice reaches the preview: the select methods change materialNumber and
    // leave rend alone.
    rend->material = skinMaterial(material, materialNumber);
}

void ChangePlayerMaterial::ChangeMaterial(int newColorNumber) {
    // A second press before the reload would pay from the coins read at start-up, which the first
    // purchase has already spent: it waits for the rebuilt shop instead.
    if (!skins::isSkinNumber(newColorNumber) || reloading) return;
    if (skins::skin(newColorNumber).isFree())
        selectFree();
    else
        selectPaid(newColorNumber);
}

void ChangePlayerMaterial::selectPaid(int number) {
    const skins::Skin& skin = skins::skin(number);
    const bool unbought = !bought(number);
    // A bought skin is selected whatever the coins: when affordable it skips the payment, when not
    // it fails the unbought test below and falls through to the selection.
    if (skins::affordable(skin, currentMoneyAvailable)) {
        if (unbought) {
            saved::purchaseKey(number).write(store(), saved::kBought);
            // With 700 coins and a price of 500 the store gets 200, while currentMoneyAvailable
            // stays 700 until the reload.
            saved::kCoins.write(store(), saturatingAdd(currentMoneyAvailable, -skin.price));
            celebratePurchase(world(), object().transform().position());
        }
    } else if (unbought) {
        if (TextLabel* shortBy = notEnoughMoneyText.get())
            shortBy->setText(shortOfCoinsText(skin.price, currentMoneyAvailable));
        notEnoughMoneyMenu->setActive(true);
        // Leaves before anything is saved and without setting reloading, so the player can still
        // pick another skin.
        return;
    }
    TextLabel& chosen = label(number);
    chosen.setText(std::string(kSelected));
    chosen.colour = Colour::green();
    materialNumber = number;
    saved::kMaterialNumber.write(store(), number);
    // relabelOthers passes over free skins, so skin 0 gets its "Select" here.
    label(0).setText(std::string(kSelect));
    relabelOthers(number);
    reload();
}

void ChangePlayerMaterial::selectFree() {
    TextLabel& chosen = label(0);
    chosen.setText(std::string(kSelected));
    chosen.colour = Colour::green();
    relabelOthers(0);
    materialNumber = 0;
    saved::kMaterialNumber.write(store(), 0);
    // The choice has to be saved before this, because the reloaded shop reads it back through
    // wornSkin.
    reload();
}

void ChangePlayerMaterial::reload() {
    // Nothing in this class clears the flag; the reloaded scene starts with it false.
    reloading = true;
    loadScene(world(), world().sceneIndex());
}

// Works in two passes whose order matters: the first puts the price on bought and unbought skins
// alike, the second overwrites it with "Select" on the bought ones.
void ChangePlayerMaterial::relabelOthers(int except) {
    for (int number : skins::kDeclarationOrder)
        if (number != except && !skins::skin(number).isFree())
            label(number).setText(skins::skin(number).priceText());
    for (int number : skins::kDeclarationOrder)
        if (number != except && number != 0 && bought(number)) label(number).setText(std::string(kSelect));
}

}  // namespace dash
