#pragma once

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Colour.h"

namespace dash::skins {

/// How many skins there are; every skin material array holds this many, in skin-number order.
inline constexpr int kCount = 21;

/// One skin of the catalogue.
struct Skin {
    /// 0..20: the saved "MaterialNumber", the argument of a purchase, the index into material arrays.
    int number;
    /// 1..7, three skins each.
    int family;
    /// The shop button's field name, which is also the purchase key ("ravik2Button").
    std::string_view button;
    /// In coins; 0 for the free skin.
    int price;
    /// "#RRGGBB" for the shop camera while this skin is chosen; empty leaves the camera as the scene sets it.
    std::string_view cameraColour;

    bool isFree() const { return price == 0; }
    /// The name shared by the button and its overlays: the button's name without "Button".
    constexpr std::string_view stem() const { return button.substr(0, button.size() - kButtonSuffix.size()); }
    /// The field name of the overlay that marks the skin as locked ("ravik2Lock"); paid skins only.
    std::string lockName() const { return std::string(stem()) + "Lock"; }
    /// The field name of the overlay shown with the lock ("ravik2Fade"); paid skins only.
    std::string fadeName() const { return std::string(stem()) + "Fade"; }
    /// The text an unbought paid skin's button carries: the price that is charged ("2000$").
    std::string priceText() const { return std::to_string(price) + "$"; }
    /// The parsed camera colour, or nothing for the free skin.
    std::optional<Colour> camera() const { return Colour::parse(cameraColour); }

    static constexpr std::string_view kButtonSuffix = "Button";
};

/// The catalogue in skin-number order: the one place a skin's names, price and colour are written.
inline constexpr std::array<Skin, kCount> kSkins{{
    {0, 1, "ravik1Button", 0, ""},
    {1, 1, "ravik2Button", 500, "#023C4B"},
    {2, 1, "ravik3Button", 2000, "#554660"},
    {3, 2, "BolmerAndWuxa2Button", 6000, "#6C81A6"},
    {4, 2, "BolmerAndWuxa3Button", 6000, "#B84956"},
    {5, 2, "BolmerIWuxaButton", 6000, "#904661"},
    {6, 3, "Tolph1Button", 6000, "#D5A28B"},
    {7, 3, "Tolph2Button", 6000, "#51A8E4"},
    {8, 3, "Tolph3Button", 6000, "#F08583"},
    {9, 4, "PlumetAndOrbun1Button", 6000, "#2F2F32"},
    {10, 4, "PlumetAndOrbun2Button", 6000, "#2F90B1"},
    {11, 4, "PlumetAndOrbun3Button", 6000, "#7544CB"},
    {12, 5, "Kesmo1Button", 6000, "#3688B5"},
    {13, 5, "Kesmo2Button", 6000, "#656159"},
    {14, 5, "Kesmo3Button", 6000, "#B2AC90"},
    {15, 6, "Tarquen1Button", 6000, "#68696C"},
    {16, 6, "Tarquen2Button", 6000, "#85A7BE"},
    {17, 6, "Tarquen3Button", 6000, "#0F1741"},
    {18, 7, "Mubrin1Button", 6000, "#896C7F"},
    {19, 7, "Mubrin2Button", 6000, "#194F77"},
    {20, 7, "Mubrin3Button", 6000, "#DBB5AB"},
}};

/// The order in which the shop behaviours hold the buttons and walk the keys: skin-number order
/// except in family 2, whose last-numbered skin (5) is held second.
inline constexpr std::array<int, kCount> kDeclarationOrder{0,  1,  2,  3,  5,  4,  6,  7,  8,  9, 10,
                                                           11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

/// The least coin total of each affordability tier; tier k makes every skin priced at most its floor
/// affordable (tier 0, below 500 coins and any negative total, makes none).
inline constexpr std::array<int, 4> kTierFloors{INT_MIN, 500, 2000, 6000};

constexpr bool isSkinNumber(int number) {
    return number >= 0 && number < kCount;
}

/// The skin of a valid number (see isSkinNumber).
inline const Skin& skin(int number) {
    return kSkins[static_cast<std::size_t>(number)];
}

/// The tier a coin total falls into: 0..3.
constexpr int tierOf(int coins) {
    int tier = 0;
    for (int k = 1; k < static_cast<int>(kTierFloors.size()); ++k)
        if (coins >= kTierFloors[static_cast<std::size_t>(k)]) tier = k;
    return tier;
}

/// Whether a paid skin is affordable to every total of the tier.
constexpr bool affordableInTier(const Skin& paid, int tier) {
    return tier > 0 && paid.price <= kTierFloors[static_cast<std::size_t>(tier)];
}

/// Whether a coin total pays for a paid skin (6000 is enough for 6000; 5999 is not).
constexpr bool affordable(const Skin& paid, int coins) {
    return coins >= paid.price;
}

}  // namespace dash::skins
