#include <algorithm>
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

// The value a key reads as: the stored one, or its default. The store reads every value by one rule,
// the game's reads and these alike.
std::string shown(const KeyInfo& info, const std::optional<SqliteStore::Entry>& entry) {
    if (entry) return entry->valueText;
    return "(default " + std::string(info.fallbackText) + ")";
}

// What `get` prints: the value the game reads.
std::string readValue(const KeyInfo& info, const std::optional<SqliteStore::Entry>& entry) {
    return entry ? entry->valueText : std::string(info.fallbackText);
}

// Every value of `key` the store found unusable and set aside, so that the player sees it is still there.
std::string setAside(std::string_view key, const std::vector<SqliteStore::Unusable>& unusable) {
    std::string text;
    for (const SqliteStore::Unusable& value : unusable)
        if (value.key == key)
            text +=
                std::string("; ") + (value.keptAside ? "set aside" : "to be set aside") + ": it " + value.why;
    return text;
}

void printReport(const std::string& report, std::ostream& err) {
    std::size_t at = 0;
    while (at < report.size()) {
        const std::size_t end = std::min(report.find('\n', at), report.size());
        err << "dashfield: " << report.substr(at, end - at) << '\n';
        at = end + 1;
    }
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
        if (*number < key->least || *number > key->most)
            throw UsageError("\"" + words[1] + "\" holds " + std::to_string(key->least) + " to " +
                             std::to_string(key->most) + " in the game; " + words[2] + " is not one of them");
    }

    std::string report;
    std::unique_ptr<SqliteStore> store =
        SqliteStore::open(settingsFile(dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir)),
                          &report, saved::keyKinds());
    printReport(report, err);
    if (!store) return 1;

    if (action == "list") {
        const std::vector<SqliteStore::Unusable> unusable = store->unusable();
        for (const KeyInfo& info : saved::allKeys())
            out << info.name << " = " << shown(info, store->get(info.name)) << setAside(info.name, unusable)
                << '\n';
        // Keys the game no longer uses are shown, never hidden: the file is the player's.
        for (const SqliteStore::Entry& entry : store->list())
            if (saved::findKey(entry.key) == nullptr)
                out << entry.key << " = " << entry.valueText << " (not a key the game uses)\n";
        for (const SqliteStore::Unusable& value : unusable)
            if (saved::findKey(value.key) == nullptr)
                out << value.key << " (not a key the game uses)" << setAside(value.key, {value}) << '\n';
    } else if (action == "get") {
        out << readValue(*key, store->get(key->name)) << '\n';
    } else if (action == "set") {
        const SaveResult result =
            number ? store->writeInt(key->name, *number) : store->writeString(key->name, words[2]);
        if (!result.saved) {
            err << "dashfield: " << key->name << " was not saved (" << result.why << ")\n";
            return 1;
        }
    } else if (const SaveResult result = store->reset(); !result.saved) {
        err << "dashfield: the settings were not reset (" << result.why << ")\n";
        return 1;
    }
    return 0;
}

}  // namespace dash
