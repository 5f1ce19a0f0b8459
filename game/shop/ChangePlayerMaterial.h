#pragma once

#include <string>
#include <vector>

#include "engine/core/Registration.h"
#include "engine/look/Camera.h"
#include "engine/look/Look.h"
#include "engine/ui/TextLabel.h"
#include "game/shop/SkinButtons.h"

namespace dash {

/// The shop's preview character: buys and selects skins, and rebuilds the shop screen's texts, the
/// bought skins' overlays, the camera colour and the preview's material from the saved state at every
/// load of the shop.
class ChangePlayerMaterial : public Behaviour, public SkinButtons {
    DASH_COMPONENT(ChangePlayerMaterial, Behaviour)

    /// The not-enough-money panel; shown here, hidden by the scene's own control.
    ObjectRef notEnoughMoneyMenu;
    /// The panel's line that says how many more coins the skin needs; optional.
    Ref<TextLabel> notEnoughMoneyText;
    /// Set by the scene; nothing reads it.
    ObjectRef initialImage;
    /// Set by the scene; nothing reads it.
    ObjectRef shopMenu;
    /// The shop camera, whose background follows the chosen skin.
    Ref<Camera> mainCamera;
    /// The skin materials in skin-number order.
    std::vector<std::string> material;

    static void describe(Fields<ChangePlayerMaterial>& f) {
        SkinButtons::describe(f);
        f("notEnoughMoneyMenu", &ChangePlayerMaterial::notEnoughMoneyMenu)(
            "notEnoughMoneyText", &ChangePlayerMaterial::notEnoughMoneyText)(
            "initialImage", &ChangePlayerMaterial::initialImage)("shopMenu", &ChangePlayerMaterial::shopMenu)(
            "mainCamera", &ChangePlayerMaterial::mainCamera)("material", &ChangePlayerMaterial::material);
        f.op("ChangeMaterial", &ChangePlayerMaterial::ChangeMaterial);
    }

    /// Buys skin `newColorNumber` if need be and the coins allow, selects it, saves the choice and
    /// reloads the shop; short of coins for an unbought skin, shows the panel and changes nothing else.
    void ChangeMaterial(int newColorNumber);
    /// What the not-enough-money panel says of a skin at `price` with `coins` held.
    static std::string shortOfCoinsText(int price, int coins);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void selectPaid(int number);
    void selectFree();
    /// Every paid skin but `except` back to its price, then "Select" on the bought ones.
    void relabelOthers(int except);
    bool bought(int number) const;
    /// Rebuilds the shop from the store: the active scene again, at the next frame.
    void reload();

    int materialNumber = 0;
    Ref<Look> rend;
    int currentMoneyAvailable = 0;
    bool reloading = false;
};

}  // namespace dash
