#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "game/common/SavedKeys.h"
#include "game/shop/SkinCatalogue.h"

namespace dash {
namespace {

TEST(SkinCatalogue, TiersAgreeWithThePriceTest) {
    struct Case {
        int coins, tier;
    };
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

TEST(SkinCatalogue, DeclarationOrderDiffersOnlyInTheSecondFamily) {
    std::array<int, skins::kCount> sorted = skins::kDeclarationOrder;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < skins::kCount; ++i) {
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i) << "every skin once";
        const int held = skins::kDeclarationOrder[static_cast<std::size_t>(i)];
        EXPECT_EQ(held, i == 4 ? 5 : i == 5 ? 4 : i);
    }
    EXPECT_EQ(skins::skin(5).cameraColour, "#904661");
    EXPECT_EQ(skins::skin(4).cameraColour, "#B84956");
}

}  // namespace
}  // namespace dash
