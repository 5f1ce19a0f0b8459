// libFuzzer target: the settings store opened on a file of arbitrary bytes. It must open (keeping a damaged
// file aside) or say why in its report, never crash, read every key the game saves by one rule, and keep a
// value written to it across a reopen.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/SqliteStore.h"
#include "game/common/SavedKeys.h"

namespace {

const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dashfield-store-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) __builtin_trap();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

void readEverything(dash::SqliteStore& store) {
    for (const dash::saved::KeyInfo& info : dash::saved::allKeys()) {
        const auto entry = store.get(info.name);
        if (info.kind == dash::ValueKind::Int) {
            const int value = store.readInt(info.name, -7);
            // One rule: what get shows is what the game reads.
            if (entry && (!entry->isInt || entry->valueText != std::to_string(value))) __builtin_trap();
            if (!entry && value != -7) __builtin_trap();
        } else {
            const std::string value = store.readString(info.name, "absent");
            if (entry && (entry->isInt || entry->valueText != value)) __builtin_trap();
        }
    }
    store.list();
    store.unusable();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::filesystem::remove_all(scratch());
    std::filesystem::create_directories(scratch());
    const std::filesystem::path file = scratch() / "settings.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const dash::KeyKinds kinds = dash::saved::keyKinds();
    std::string report;
    {
        auto store = dash::SqliteStore::open(file, &report, kinds);
        if (!store) {
            if (report.empty()) __builtin_trap();
            return 0;
        }
        readEverything(*store);
        if (!dash::saved::kCoins.write(*store, 12345).saved) return 0;
    }
    auto reopened = dash::SqliteStore::open(file, &report, kinds);
    if (!reopened || dash::saved::kCoins.read(*reopened) != 12345) __builtin_trap();
    readEverything(*reopened);
    return 0;
}
