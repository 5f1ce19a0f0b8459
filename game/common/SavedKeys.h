#pragma once

#include <array>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "game/shop/SkinCatalogue.h"

namespace dash::saved {

/// A saved integer: its key and the value read when the key is absent.
struct IntKey {
    std::string_view name;
    int fallback;

    int read(SettingsStore& store) const;
    SaveResult write(SettingsStore& store, int value) const;
};

/// A saved string: its key and the value read when the key is absent.
struct StringKey {
    std::string_view name;
    std::string_view fallback;

    std::string read(SettingsStore& store) const;
    SaveResult write(SettingsStore& store, std::string_view value) const;
};

/// The coin total, shared by both play modes and the shop; never made negative.
inline constexpr IntKey kCoins{"Coins", 0};
/// The best runner distance in half-second ticks; only ever raised.
inline constexpr IntKey kBestDistance{"BestDistance", 0};
/// The runner's advertisement counter, 1 to 4 between runs.
inline constexpr IntKey kCountForAd{"CountForAd", 1};
/// The arena's advertisement counter, 1 to 4 between games.
inline constexpr IntKey kCountForAdGame2{"CountForAdGame2", 1};
/// The chosen skin's number, 0 to 20.
inline constexpr IntKey kMaterialNumber{"MaterialNumber", 0};
/// How the runner is steered: "Slider" or "Tilt" (its readers each test their own word).
inline constexpr StringKey kControllsChoice{"ControllsChoice", "Tilt"};
/// "Yes" until the first mystery box is ever collected.
inline constexpr StringKey kMisteryBoxFirstTime{"MisteryBoxFirstTime", "Yes"};

/// The text a purchase key holds once its skin is bought.
inline constexpr std::string_view kBought = "bought";
/// The control choice that steers with the on-screen joystick.
inline constexpr std::string_view kSlider = "Slider";
/// The control choice that steers by tilting the device (also the default).
inline constexpr std::string_view kTilt = "Tilt";
/// The mystery-box first-time flag's two values.
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No";

/// What a purchase key reads when absent: not bought.
inline constexpr std::string_view kNotBought = "not";

/// The purchase key of a skin (0..20): its shop button's name, from the skin catalogue.
inline StringKey purchaseKey(int skinNumber) {
    return {skins::skin(skinNumber).button, kNotBought};
}

/// The kind of a saved key, for tools that edit the store by hand.
using KeyKind = ValueKind;

/// One row of the table of every saved key.
struct KeyInfo {
    std::string_view name;
    KeyKind kind;
    /// The value read when the key is absent, as the store's text shows it.
    std::string fallbackText;
    /// The integers the game itself writes (or reads between runs) under the key.
    int least = std::numeric_limits<int>::min();
    int most = std::numeric_limits<int>::max();
    /// The words the game itself writes (or reads as the default) under a string key.
    std::vector<std::string_view> words = {};
};

/// Every key the game saves, with its kind and default.
std::span<const KeyInfo> allKeys();
/// The row of a key, or nullptr when the game never saves it.
const KeyInfo* findKey(std::string_view name);
/// The kind of every saved key, for the store to find values the game cannot read.
KeyKinds keyKinds();

}  // namespace dash::saved
