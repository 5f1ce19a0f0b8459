/*
 * Turns the text of an asset manifest into lookup tables of sounds and pictures, or into one
 * message that says what is wrong. parseAssetManifest parses the JSON while watching for repeated
 * keys, then hands the tree to a ManifestReader, which checks each entry before storing it. The
 * first fault throws a Refusal that is caught again in parseAssetManifest, so a half-read manifest
 * never reaches the caller.
 */
#include "engine/scene/AssetManifest.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/core/QuotedText.h"

namespace dash {

namespace {

using Json = nlohmann::json;

// An exclusive bound: variants run from 0 to 99.
constexpr int kMostVariants = 100;

struct Refusal {
    std::string message;
};

/// A picture's file is a name in the pictures folder, never a path out of it.
bool plainFileName(const std::string& name) {
    // The leading dot rules out "." and ".." as well as hidden files; separators fail in the loop
    // below, so "a/b.png" is refused at its slash.
    if (name.empty() || name.front() == '.') return false;
    for (const char c : name) {
        // Spelled-out ranges do not depend on the locale, and they refuse every byte of a
        // non-ASCII character.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// Good for one read only, because read() moves the collected manifest out of the reader. The
// checks rely on refuse() not returning: code after a refusal may use the value just tested.
class ManifestReader {
public:
    AssetManifest read(const Json& root) {
        if (!root.is_object()) refuse("", "expects {\"sounds\": {...}, \"pictures\": {...}}");
        for (const auto& [key, value] : root.items()) {
            if (key == "sounds")
                readEach(value, "sounds",
                         [&](const std::string& name, const Json& entry) { readSound(name, entry); });
            else if (key == "pictures")
                readEach(value, "pictures",
                         [&](const std::string& name, const Json& entry) { readPicture(name, entry); });
            else
                refuse("",
                       "unknown key " + quotedText(key) + " (a manifest holds \"sounds\" and \"pictures\")");
        }
        // Set for an empty object {} too, which is a valid manifest without entries.
        manifest_.given = true;
        return std::move(manifest_);
    }

private:
    // An empty where leaves out the middle part of the message; otherwise it names the entry at
    // fault, as in: sound "jump": unknown key "pitch".
    [[noreturn]] static void refuse(const std::string& where, const std::string& why) {
        throw Refusal{std::string(kAssetManifestFile) + ": " + (where.empty() ? "" : where + ": ") + why};
    }

    template <class ReadOne>
    void readEach(const Json& entries, const std::string& kind, ReadOne readOne) {
        if (!entries.is_object())
            refuse(quotedText(kind), "expects an object of names, each with what it is, got " +
                                         std::string(entries.type_name()));
        for (const auto& [name, entry] : entries.items()) {
            if (name.empty()) refuse(quotedText(kind), "a name may not be empty");
            readOne(name, entry);
        }
    }

    // Refuses a misspelled key instead of ignoring it. It also establishes that the entry is an
    // object, so it runs before any key is looked up.
    static void onlyKeys(const Json& entry, const std::string& where,
                         std::initializer_list<const char*> keys) {
        if (!entry.is_object()) refuse(where, "expects an object, got " + std::string(entry.type_name()));
        for (const auto& [key, value] : entry.items()) {
            bool known = false;
            for (const char* each : keys)
                known = known || key == each;
            if (!known) refuse(where, "unknown key " + quotedText(key));
        }
    }

    void readSound(const std::string& name, const Json& entry) {
        const std::string where = "sound " + quotedText(name);
        onlyKeys(entry, where, {"voice", "variant"});
        SoundAsset sound;
        const auto voice = entry.find("voice");
        if (voice == entry.end()) refuse(where, "\"voice\" is missing (one of " + voiceNames() + ")");
        // A value that is no string becomes nullopt, so it shares one refusal with an unknown
        // name; the message then quotes the string or gives the JSON type.
        const auto named = voice->is_string() ? voiceNamed(voice->get<std::string>()) : std::nullopt;
        if (!named)
            refuse(where,
                   "\"voice\" must be one of " + voiceNames() + ", got " +
                       (voice->is_string() ? quotedText(voice->get<std::string>()) : voice->type_name()));
        sound.voice = *named;
        if (const auto variant = entry.find("variant"); variant != entry.end()) {
            // The range is tested as long long before narrowing to int: 4294967297 is refused
            // here, where a 32-bit int could have turned it into 1. A number written 5.0 is a
            // float to the parser and is refused too.
            if (!variant->is_number_integer() || variant->get<long long>() < 0 ||
                variant->get<long long>() >= kMostVariants)
                refuse(where, "\"variant\" expects a whole number from 0 to " +
                                  std::to_string(kMostVariants - 1) + ", got " + variant->dump());
            sound.variant = variant->get<int>();
        }
        manifest_.sounds.emplace(name, sound);
    }

    void readPicture(const std::string& name, const Json& entry) {
        const std::string where = "picture " + quotedText(name);
        onlyKeys(entry, where, {"file", "standIn", "points"});
        PictureAsset picture;
        if (const auto file = entry.find("file"); file != entry.end()) {
            if (!file->is_string() || !plainFileName(file->get<std::string>()))
                refuse(
                    where,
                    "\"file\" expects a file name in pictures/ (letters, digits, \"_\", \"-\", \".\"), got " +
                        (file->is_string() ? quotedText(file->get<std::string>()) : file->type_name()));
            picture.file = file->get<std::string>();
        }
        const auto standIn = entry.find("standIn");
        if (standIn == entry.end())
            refuse(where, "\"standIn\" is missing: what is drawn without its file (one of " +
                              standInShapeNames() + ")");
        const auto shape =
            standIn->is_string() ? standInShapeNamed(standIn->get<std::string>()) : std::nullopt;
        if (!shape)
            refuse(where, "\"standIn\" must be one of " + standInShapeNames() + ", got " +
                              (standIn->is_string() ? quotedText(standIn->get<std::string>())
                                                    : standIn->type_name()));
        picture.standIn = *shape;
        if (const auto points = entry.find("points"); points != entry.end()) {
            // The order matters: the array and its size are checked before the elements are
            // indexed.
            const bool pair = points->is_array() && points->size() == 2 && (*points)[0].is_number() &&
                              (*points)[1].is_number();
            if (!pair) refuse(where, "\"points\" expects [x, y] (x right, y up), got " + points->dump());
            picture.points = {(*points)[0].get<float>(), (*points)[1].get<float>()};
            // Tested after conversion to float, so a pair such as [1e-60, 0], which rounds to
            // zero, is refused as well. Other lengths are kept as given, not normalised.
            if (picture.points.x == 0.f && picture.points.y == 0.f)
                refuse(where, "\"points\" is [0, 0], which points nowhere");
        }
        manifest_.pictures.emplace(name, picture);
    }

    AssetManifest manifest_;
};

}  // namespace

// Null when the name is not declared. The pointer leads into this manifest's own table, so it must
// not outlive the manifest.
const SoundAsset* AssetManifest::sound(std::string_view name) const {
    const auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : &found->second;
}

const PictureAsset* AssetManifest::picture(std::string_view name) const {
    const auto found = pictures.find(name);
    return found == pictures.end() ? nullptr : &found->second;
}

// On success error is cleared; on failure the result is nullopt and error holds the message.
std::optional<AssetManifest> parseAssetManifest(std::string_view text, std::string& error) {
    // nlohmann keeps the last of two equal keys; a name declared twice must not pass unnoticed.
    std::vector<std::set<std::string>> open;
    std::string twice;
    // Keeps one set of keys for each object still open, so "a" may be both a sound and a picture,
    // but not two sounds. Keys inside an entry are covered too, and only the first repeat is
    // remembered.
    const auto noteKeys = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) open.emplace_back();
        if (event == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
        if (event == Json::parse_event_t::key && !open.empty() && twice.empty() &&
            !open.back().insert(parsed.get<std::string>()).second)
            twice = parsed.get<std::string>();
        // Returning false would make the parser drop the value.
        return true;
    };
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    const Json root = Json::parse(text.begin(), text.end(), noteKeys, false);
    if (root.is_discarded()) {
        error = std::string(kAssetManifestFile) + ": not JSON";
        return std::nullopt;
    }
    if (!twice.empty()) {
        error = std::string(kAssetManifestFile) + ": " + quotedText(twice) + " is given twice";
        return std::nullopt;
    }
    try {
        AssetManifest manifest = ManifestReader().read(root);
        error.clear();
        return manifest;
    } catch (const Refusal& refusal) {
        error = refusal.message;
    }
    return std::nullopt;
}

}  // namespace dash
