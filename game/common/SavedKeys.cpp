#include "game/common/SavedKeys.h"

#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace dash::saved {

int IntKey::read(SettingsStore& store) const {
    return store.readInt(name, fallback);
}

SaveResult IntKey::write(SettingsStore& store, int value) const {
    return store.writeInt(name, value);
}

std::string StringKey::read(SettingsStore& store) const {
    return store.readString(name, fallback);
}

SaveResult StringKey::write(SettingsStore& store, std::string_view value) const {
    return store.writeString(name, value);
}

namespace {
std::vector<KeyInfo> buildTable() {
    // Each integer key with the values the game gives it: totals never negative, counters 1 to 4
    // between runs, one of the 21 skins. Its default is the key's own, written as text.
    constexpr int kMost = std::numeric_limits<int>::max();
    const auto number = [](const IntKey& key, int least, int most) {
        return KeyInfo{key.name, KeyKind::Int, std::to_string(key.fallback), least, most};
    };
    std::vector<KeyInfo> table{
        number(kCoins, 0, kMost),
        number(kBestDistance, 0, kMost),
        number(kCountForAd, 1, 4),
        number(kCountForAdGame2, 1, 4),
        number(kMaterialNumber, 0, skins::kCount - 1),
    };
    // A text key takes only the words its readers know: any other would be shown by one reader and
    // ignored by another ("slider" marks the slider on the settings screen while the runner tilts).
    table.push_back({kControllsChoice.name,
                     KeyKind::String,
                     std::string(kControllsChoice.fallback),
                     0,
                     0,
                     {kSlider, kTilt}});
    table.push_back({kMisteryBoxFirstTime.name,
                     KeyKind::String,
                     std::string(kMisteryBoxFirstTime.fallback),
                     0,
                     0,
                     {kYes, kNo}});
    for (const skins::Skin& skin : skins::kSkins)
        table.push_back(
            {purchaseKey(skin.number).name, KeyKind::String, std::string(kNotBought), 0, 0, {kBought}});
    return table;
}
}  // namespace

std::span<const KeyInfo> allKeys() {
    static const std::vector<KeyInfo> table = buildTable();
    return table;
}

KeyKinds keyKinds() {
    KeyKinds kinds;
    for (const KeyInfo& info : allKeys())
        kinds.emplace(info.name, info.kind);
    return kinds;
}

const KeyInfo* findKey(std::string_view name) {
    for (const KeyInfo& info : allKeys())
        if (info.name == name) return &info;
    return nullptr;
}

}  // namespace dash::saved
