#include <memory>
#include <ostream>

#include "engine/store/DataDir.h"
#include "engine/store/SqliteStore.h"
#include "game/common/SavedKeys.h"
#include "hosts/cli/Arguments.h"
#include "hosts/cli/Commands.h"

namespace dash {

namespace {

using saved::KeyInfo;
using saved::KeyKind;

std::string knownKeys() {
    std::string names;
    for (const KeyInfo& info : saved::allKeys())
        names += (names.empty() ? "" : ", ") + std::string(info.name);
    return names;
}

const KeyInfo& knownKey(const std::string& name) {
    const KeyInfo* info = saved::findKey(name);
    if (info == nullptr) throw UsageError("unknown key \"" + name + "\"; known keys: " + knownKeys());
    return *info;
}

// The value a key reads as, and how it came to: stored, default, or default because the stored one is of the
// other kind (the game reads it as the default too).
std::string shown(const KeyInfo& info, const std::optional<SqliteStore::Entry>& entry) {
    const std::string fallback = "(default " + std::string(info.fallbackText) + ")";
    if (!entry) return fallback;
    const bool sameKind = entry->isInt == (info.kind == KeyKind::Int);
    if (sameKind) return entry->valueText;
    return fallback + ", stored " + (entry->isInt ? "an integer" : "a string") + " \"" + entry->valueText +
           "\" that the game does not read";
}

// What `get` prints: the value the game reads.
std::string readValue(const KeyInfo& info, const std::optional<SqliteStore::Entry>& entry) {
    if (entry && entry->isInt == (info.kind == KeyKind::Int)) return entry->valueText;
    return std::string(info.fallbackText);
}

}  // namespace

int runSettingsCommand(Arguments& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words;
    std::string dataDir;
    while (!args.done()) {
        const std::string word = args.take();
        if (word == "--data-dir")
            dataDir = args.value(word);
        else if (isOption(word) && words.size() < 3 && !(words.size() == 2 && words[0] == "set"))
            throw UsageError("unknown option " + word + " for settings (see dashfield --help)");
        else
            words.push_back(word);
    }
    const auto expect = [&](std::size_t count, const char* form) {
        if (words.size() != count) throw UsageError(std::string("settings ") + form);
    };
    if (words.empty()) throw UsageError("settings needs one of: list, get KEY, set KEY VALUE, reset");
    const std::string& action = words[0];
    if (action == "list")
        expect(1, "list takes no more words");
    else if (action == "get")
        expect(2, "get takes one KEY");
    else if (action == "set")
        expect(3, "set takes a KEY and a VALUE");
    else if (action == "reset")
        expect(1, "reset takes no more words");
    else
        throw UsageError("unknown settings action \"" + action + "\" (list, get KEY, set KEY VALUE, reset)");

    // Refuse a bad key or value before the store is opened, let alone written.
    const KeyInfo* key = words.size() >= 2 ? &knownKey(words[1]) : nullptr;
    std::optional<int> number;
    if (action == "set" && key->kind == KeyKind::Int) {
        std::string why;
        number = parseInt32(words[2], why);
        if (!number) throw UsageError("\"" + words[1] + "\" holds an integer; \"" + words[2] + "\" " + why);
    }

    std::string report;
    std::unique_ptr<SqliteStore> store = SqliteStore::open(
        settingsFile(dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir)), &report);
    if (!report.empty()) err << "dashfield: " << report << '\n';
    if (!store) return 1;

    if (action == "list") {
        for (const KeyInfo& info : saved::allKeys())
            out << info.name << " = " << shown(info, store->get(info.name)) << '\n';
        // Keys the game no longer uses are shown, never hidden: the file is the player's.
        for (const SqliteStore::Entry& entry : store->list())
            if (saved::findKey(entry.key) == nullptr)
                out << entry.key << " = " << entry.valueText << " (not a key the game uses)\n";
    } else if (action == "get") {
        out << readValue(*key, store->get(key->name)) << '\n';
    } else if (action == "set") {
        if (number)
            store->writeInt(key->name, *number);
        else
            store->writeString(key->name, words[2]);
        // The store reports a failed write in its own line; a failure must not end in a success code.
        const std::optional<SqliteStore::Entry> kept = store->get(key->name);
        if (!kept || kept->valueText != (number ? std::to_string(*number) : words[2])) {
            err << "dashfield: " << key->name << " was not saved\n";
            return 1;
        }
    } else {
        store->reset();
        if (!store->list().empty()) {
            err << "dashfield: the settings were not reset\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace dash
