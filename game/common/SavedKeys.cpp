#include "game/common/SavedKeys.h"

#include <vector>

#include "engine/store/SettingsStore.h"

namespace dash::saved {

int IntKey::read(SettingsStore& store) const {
    return store.readInt(name, fallback);
}

void IntKey::write(SettingsStore& store, int value) const {
    store.writeInt(name, value);
}

std::string StringKey::read(SettingsStore& store) const {
    return store.readString(name, fallback);
}

void StringKey::write(SettingsStore& store, std::string_view value) const {
    store.writeString(name, value);
}

namespace {
std::vector<KeyInfo> buildTable() {
    // The integer defaults spelled as text once, beside the keys they belong to.
    std::vector<KeyInfo> table{
        {kCoins.name, KeyKind::Int, "0"},          {kBestDistance.name, KeyKind::Int, "0"},
        {kCountForAd.name, KeyKind::Int, "1"},     {kCountForAdGame2.name, KeyKind::Int, "1"},
        {kMaterialNumber.name, KeyKind::Int, "0"},
    };
    for (const StringKey& key : {kControllsChoice, kMisteryBoxFirstTime})
        table.push_back({key.name, KeyKind::String, key.fallback});
    for (const skins::Skin& skin : skins::kSkins)
        table.push_back({purchaseKey(skin.number).name, KeyKind::String, kNotBought});
    return table;
}
}  // namespace

std::span<const KeyInfo> allKeys() {
    static const std::vector<KeyInfo> table = buildTable();
    return table;
}

const KeyInfo* findKey(std::string_view name) {
    for (const KeyInfo& info : allKeys())
        if (info.name == name) return &info;
    return nullptr;
}

}  // namespace dash::saved
