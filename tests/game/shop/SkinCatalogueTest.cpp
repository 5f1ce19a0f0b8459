/*
 * Checks the skin catalogue against the code that relies on it: coin tiers against the price test,
 * button names against the saved keys, and the skin fields that the two shop classes register. The
 * counts and stems written here mirror the catalogue, so adding or renaming a skin means changing
 * them too.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ComponentClass.h"
#include "game/common/SavedKeys.h"
#include "game/shop/ChangePlayerMaterial.h"
#include "game/shop/ShopButtonsController.h"
#include "game/shop/SkinCatalogue.h"

namespace dash {
namespace {

TEST(SkinCatalogue, TiersAgreeWithThePriceTest) {
    struct Case {
        int coins, tier;
    };
    // The values sit on both sides of the limits 500, 2000 and 6000, with the two ends of int
    // added: 1999 coins are still tier 1, 2000 are tier 2. For each value, the tier alone must
    // give the same answer as the coin count for every skin that is not free.
    for (const auto [coins, tier] : {Case{INT_MIN, 0}, Case{-1, 0}, Case{499, 0}, Case{500, 1}, Case{1999, 1},
                                     Case{2000, 2}, Case{5999, 2}, Case{6000, 3}, Case{INT_MAX, 3}}) {
        EXPECT_EQ(skins::tierOf(coins), tier) << coins;
        for (const skins::Skin& skin : skins::kSkins) {
            if (skin.isFree()) continue;
            EXPECT_EQ(skins::affordableInTier(skin, tier), skins::affordable(skin, coins))
                << coins << " coins, skin " << skin.number;
        }
    }
}

TEST(SkinCatalogue, NamesAreUniqueAndThePurchaseKeysAreTheSavedOnes) {
    std::set<std::string> names;
    for (const skins::Skin& skin : skins::kSkins) {
        // One set holds buttons, locks and fades together, so a clash between kinds is caught as
        // well; second is false when the name was already present.
        EXPECT_TRUE(names.insert(std::string(skin.button)).second) << skin.button;
        if (skin.isFree()) continue;
        EXPECT_TRUE(names.insert(skin.lockName()).second) << skin.lockName();
        EXPECT_TRUE(names.insert(skin.fadeName()).second) << skin.fadeName();
        EXPECT_TRUE(skin.camera()) << skin.cameraColour << " is a colour";
        const saved::KeyInfo* key = saved::findKey(skin.button);
        ASSERT_NE(key, nullptr) << skin.button << " is a saved key";
        EXPECT_EQ(key->fallbackText, "not");
    }
    EXPECT_EQ(names.size(), 61u) << "21 buttons and 40 overlays";
    EXPECT_FALSE(skins::skin(0).camera()) << "skin 0 leaves the camera alone";
    EXPECT_EQ(skins::skin(5).stem(), "BolmerIWuxa");
}

// What a scene author and the checker see of the catalogue's declaration order: the skin fields of
// both shop classes in the order they declare them, family 2's last skin second in its family.
TEST(SkinCatalogue, BothShopClassesDeclareTheirButtonsThenTheirOverlaysInDeclarationOrder) {
    const std::vector<std::string> stems = {
        "ravik1",  "ravik2",  "ravik3", "BolmerAndWuxa2",  "BolmerIWuxa",     "BolmerAndWuxa3",
        "Tolph1",  "Tolph2",  "Tolph3", "PlumetAndOrbun1", "PlumetAndOrbun2", "PlumetAndOrbun3",
        "Kesmo1",  "Kesmo2",  "Kesmo3", "Tarquen1",        "Tarquen2",        "Tarquen3",
        "Mubrin1", "Mubrin2", "Mubrin3"};
    std::vector<std::string> expected;
    for (const std::string& stem : stems)
        expected.push_back(stem + "Button");
    // ravik1 has a button but no overlays, which leaves 20 stems with two each: 21 + 40 = 61
    // names.
    for (const std::string& stem : stems)
        if (stem != "ravik1") {
            expected.push_back(stem + "Lock");
            expected.push_back(stem + "Fade");
        }
    for (const char* className : {"ChangePlayerMaterial", "ShopButtonsController"}) {
        const ComponentClass* declared = ComponentRegistry::instance().find(className);
        ASSERT_NE(declared, nullptr) << className;
        std::vector<std::string> skinFields;
        // Keeps the registered order and drops fields with other endings. A field unrelated to
        // skins that ended in one of these three words would break the comparison.
        for (const FieldInfo& field : declared->fields)
            if (field.name.ends_with("Button") || field.name.ends_with("Lock") ||
                field.name.ends_with("Fade"))
                skinFields.push_back(field.name);
        EXPECT_EQ(skinFields, expected) << className;
    }
}

}  // namespace
}  // namespace dash
