#include <algorithm>
#include <memory>
#include <ostream>

#include "engine/core/QuotedText.h"
#include "engine/store/DataDir.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreLock.h"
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
    if (info == nullptr) throw UsageError("unknown key " + quotedText(name) + "; known keys: " + knownKeys());
    return *info;
}

// The words a text key takes, each quoted: "Slider" or "Tilt".
std::string wordsOf(const KeyInfo& info) {
    std::string words;
    for (std::size_t i = 0; i < info.words.size(); ++i)
        words += (i == 0 ? "" : i + 1 == info.words.size() ? " or " : ", ") + quotedText(info.words[i]);
    return words;
}

// What a key takes, for the listing.
std::string takes(const KeyInfo& info) {
    if (info.kind == KeyKind::Int) return std::to_string(info.least) + " to " + std::to_string(info.most);
    return wordsOf(info);
}

// A value as the listing prints it: integers as they are, text quoted with its control characters
// escaped, so that no stored value can make a line of its own.
std::string listed(bool isInt, std::string_view valueText) {
    return isInt ? std::string(valueText) : quotedText(valueText, std::string_view::npos);
}

// The value a key reads as: the stored one, or its default. The store reads every value by one rule,
// the game's reads and these alike.
std::string shown(const KeyInfo& info, const std::optional<SqliteStore::Entry>& entry) {
    if (entry) return listed(entry->isInt, entry->valueText);
    return "(default " + listed(info.kind == KeyKind::Int, info.fallbackText) + ")";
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

// A text key takes the words the game writes, an integer key its range: anything else is refused
// before the store is opened, let alone written.
std::optional<int> checkedValue(const KeyInfo& key, const std::string& value) {
    if (key.kind == KeyKind::Int) {
        std::string why;
        const std::optional<int> number = parseInt32(value, why);
        if (!number)
            throw UsageError(quotedText(key.name) + " holds an integer; " + quotedText(value) + " " + why);
        if (*number < key.least || *number > key.most)
            throw UsageError(quotedText(key.name) + " holds " + std::to_string(key.least) + " to " +
                             std::to_string(key.most) + " in the game; " + value + " is not one of them");
        return number;
    }
    if (std::find(key.words.begin(), key.words.end(), value) == key.words.end())
        throw UsageError(quotedText(key.name) + " takes " + wordsOf(key) + " in the game; " +
                         quotedText(value) + " is not one of them");
    return std::nullopt;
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
        throw UsageError("unknown settings action " + quotedText(action) +
                         " (list, get KEY, set KEY VALUE, reset)");

    const KeyInfo* key = words.size() >= 2 ? &knownKey(words[1]) : nullptr;
    const std::optional<int> number = action == "set" ? checkedValue(*key, words[2]) : std::nullopt;

    const std::filesystem::path file =
        settingsFile(dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir));
    // A change waits for no game: a game on the store would undo it with its next save. A look takes the
    // store as the game would when nobody plays on it (keeping damage aside, setting unusable values
    // aside), and otherwise reads without writing: while a game owns it, where it cannot be written, or
    // where there is no store to read.
    const bool looking = action == "list" || action == "get";
    std::unique_ptr<StoreLock> lock;
    std::error_code ignored;
    if (!looking || std::filesystem::exists(file, ignored)) {
        StoreLock::Outcome outcome;
        std::string why;
        lock = StoreLock::take(file, outcome, why);
        if (!lock && !looking) {
            err << "dashfield: " << why << '\n';
            return 1;
        }
    }
    std::string report;
    std::unique_ptr<SqliteStore> store = SqliteStore::open(
        file, &report, saved::keyKinds(), lock ? SqliteStore::Access::Write : SqliteStore::Access::ReadOnly);
    if (!store && looking && lock) {
        // The directory takes a lock file, yet the store itself refuses to be written: read it as it is.
        store = SqliteStore::open(file, &report, saved::keyKinds(), SqliteStore::Access::ReadOnly);
    }
    printReport(report, err);
    if (!store) return 1;

    if (action == "list") {
        const std::vector<SqliteStore::Unusable> unusable = store->unusable();
        for (const KeyInfo& info : saved::allKeys())
            out << info.name << " = " << shown(info, store->get(info.name)) << "  (takes " << takes(info)
                << ")" << setAside(info.name, unusable) << '\n';
        // Keys the game no longer uses are shown, never hidden: the file is the player's.
        for (const SqliteStore::Entry& entry : store->list())
            if (saved::findKey(entry.key) == nullptr)
                out << quotedText(entry.key, std::string_view::npos) << " = "
                    << listed(entry.isInt, entry.valueText) << "  (not a key the game uses)\n";
        for (const SqliteStore::Unusable& value : unusable)
            if (saved::findKey(value.key) == nullptr)
                out << quotedText(value.key, std::string_view::npos) << "  (not a key the game uses)"
                    << setAside(value.key, {value}) << '\n';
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
