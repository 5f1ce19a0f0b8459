// What the shop's and the skins' behaviours assume of their scenes, for the content checker.

#include <string>

#include "game/common/CheckRules.h"
#include "game/common/ObjectNames.h"
#include "game/shop/ChangePlayerMaterial.h"
#include "game/shop/PurchaseCelebration.h"
#include "game/shop/ShopButtonsController.h"
#include "game/shop/SkinCatalogue.h"
#include "game/shop/SkinSetter.h"

namespace dash {

namespace {

/// Both shop behaviours hold every skin button and overlay under its catalogue name, wired to the
/// object of that name; every button buys and selects its own skin.
void addSkinButtonRules(CheckRules& rules, std::string_view user) {
    for (const skins::Skin& skin : skins::kSkins) {
        const std::string button(skin.button);
        rules.namedTargets.push_back({ruleText(user), button, button});
        rules.boundClicks.push_back({ruleText(user), button, ruleText(ChangePlayerMaterial::kClassName),
                                     "ChangeMaterial", skin.number});
        if (skin.isFree()) continue;
        for (const std::string& overlay : {skin.lockName(), skin.fadeName()})
            rules.namedTargets.push_back({ruleText(user), overlay, overlay});
    }
}

void addShopRules(CheckRules& rules) {
    addSkinButtonRules(rules, ChangePlayerMaterial::kClassName);
    addSkinButtonRules(rules, ShopButtonsController::kClassName);
    for (std::string_view user : {ChangePlayerMaterial::kClassName, SkinSetter::kClassName})
        rules.materialArrays.push_back({ruleText(user), "material", static_cast<std::size_t>(skins::kCount)});
    for (std::string_view hand : {names::kLeftHand, names::kRightHand})
        rules.namedChildren.push_back({ruleText(SkinSetter::kClassName), ruleText(hand)});
    rules.codeAssets.push_back({"sounds", ruleText(kPurchaseSound), "a purchase"});
}

const bool kShopRules = addCheckRules(addShopRules);

}  // namespace

}  // namespace dash
