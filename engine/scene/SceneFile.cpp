/*
 * Turns the text of a scene file into a checked SceneDescription, and turns such a description
 * into live objects in a World. parseScene runs a SceneParser, which surveys the raw text, builds
 * the JSON document, and records the id, name and component classes of the whole object list
 * before it reads anything that may refer to them. The first fault found throws a Refusal, which
 * parseScene hands back as a message. buildScene relies on those checks: it creates the objects,
 * links parents, fills in fields and marks persistent objects, in that order. Both halves point at
 * objects by their place in the objects list, not by file id.
 */
#include "engine/scene/SceneFile.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/ClickBinding.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/QuotedText.h"
#include "engine/core/World.h"

namespace dash {

// Both readField and assign depend on a value's index matching its kind. Eleven alternatives match
// ClickBindings at index 10. Only the number is compared here, so a kind inserted in the middle
// needs its alternative at the same position by hand.
static_assert(std::variant_size_v<FieldValue> == static_cast<std::size_t>(FieldKind::ClickBindings) + 1,
              "FieldValue holds one alternative per FieldKind, in the same order");

namespace {

using Json = nlohmann::json;

/// Thrown inside the parser only; parseScene turns it into the one-line error.
struct Refusal {
    // Already complete when thrown: fail has put the file name and the place in front.
    std::string message;
};

// Passed to quotedJson with each quoted text, so that one long string in the file does not fill
// the whole message.
constexpr std::size_t kShownTextLength = 40;

/// What the author wrote, quoted in a refusal: enough of it to find it in the file.
std::string quotedText(std::string_view text) {
    return quotedJson(text, kShownTextLength);
}

/// What the author wrote, short enough for a one-line message (never a deep dump).
std::string shown(const Json& value) {
    // Lists and objects are named by their type alone, while numbers, booleans and strings show
    // their value, so the length of the message does not grow with the size of a container.
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return quotedText(value.get_ref<const std::string&>());
        case Json::value_t::array:
            return value.empty() ? "an empty list" : "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return value.dump();
        default:
            return "something else";
    }
}

// Whole numbers are accepted however they are written: 3, 3.0 and 3e0 all give 3, while 2.5, a
// string or a number outside 64 signed bits gives nothing.
std::optional<std::int64_t> asInteger(const Json& value) {
    // Unsigned has to be tested first, because the library's is_number_integer is true for
    // unsigned numbers as well. Read as signed, 18446744073709551615 would turn into -1.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 is exactly representable; anything at or past it does not fit.
        if (!std::isfinite(number) || std::floor(number) != number || number < -9.2233720368547758e18 ||
            number >= 9.2233720368547758e18)
            return std::nullopt;
        // Converting a double outside the target's range is undefined behaviour, so the tests
        // above must stay ahead of this cast. The lowest value, -2^63, fits and is let through.
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

// The size is compared as a double, before narrowing: 1e39 is a fine double but lies past FLT_MAX
// (about 3.4e38) and gives nothing instead of an overflowed float.
std::optional<float> asFloat(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(FLT_MAX)) return std::nullopt;
    return static_cast<float>(number);
}

// Goes through asInteger, so 5.0 counts as 5, and then narrows: 3000000000 fits 64 bits but not an
// int and is refused.
std::optional<int> asInt(const Json& value) {
    const auto number = asInteger(value);
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
    return static_cast<int>(*number);
}

std::string idText(ObjectId id) {
    return numberText(static_cast<long long>(id));
}

std::string indexText(std::size_t index) {
    return numberText(static_cast<long long>(index));
}

// The words that complete "expects ..." in a refusal. A new kind needs its text here, or its
// messages fall through to "something else".
const char* expectation(FieldKind kind) {
    switch (kind) {
        case FieldKind::Float:
            return "a number";
        case FieldKind::Int:
            return "a whole number";
        case FieldKind::Bool:
            return "true or false";
        case FieldKind::String:
            return "a string";
        case FieldKind::Vec3:
            return "[x, y, z]";
        case FieldKind::Colour:
            return "a colour \"#RRGGBB\" or [r, g, b, a] in 0..1";
        case FieldKind::ObjectRef:
            return "an object id or null";
        case FieldKind::ComponentRef:
            return "{\"object\": id, \"component\": \"Class\"} or null";
        case FieldKind::StringList:
            return "a list of strings";
        case FieldKind::ObjectRefList:
            return "a list of object ids";
        case FieldKind::ClickBindings:
            return "a list of click bindings";
    }
    return "something else";
}

// The counterpart of expectation for the argument of a click binding; bindingArgument puts it into
// its refusal.
const char* argumentExpectation(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "no argument";
        case ArgumentKind::Int:
            return "a whole number";
        case ArgumentKind::Float:
            return "a number";
        case ArgumentKind::String:
            return "a string";
        case ArgumentKind::Bool:
            return "true or false";
    }
    return "something else";
}

// Needs exactly three numbers. One entry that asFloat refuses makes the whole vector fail, so no
// half-read vector gets out.
std::optional<glm::vec3> asVec3(const Json& value) {
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    glm::vec3 result{0.f};
    for (int i = 0; i < 3; ++i) {
        const auto component = asFloat(value[static_cast<std::size_t>(i)]);
        if (!component) return std::nullopt;
        result[i] = *component;
    }
    return result;
}

std::optional<Colour> asColour(const Json& value) {
    // Text is left entirely to Colour::parse; the channel checks below apply to the list form
    // only.
    if (value.is_string()) return Colour::parse(value.get_ref<const std::string&>());
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return std::nullopt;
    // Preset to 1 so that a list of three leaves the alpha opaque: [1, 0.5, 0] becomes (1, 0.5, 0,
    // 1).
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto channel = asFloat(value[i]);
        // Channels out of range are refused, not clamped, so a colour written on a 0 to 255 scale
        // shows up as a fault.
        if (!channel || *channel < 0.f || *channel > 1.f) return std::nullopt;
        channels[i] = *channel;
    }
    return Colour{channels[0], channels[1], channels[2], channels[3]};
}

/// What a scene file may hold at most. Far above any hand-made scene; they keep a hostile file from
/// costing minutes or gigabytes, and each refusal states its limit.
constexpr std::size_t kMostObjects = 100000;
constexpr std::size_t kMostMaterials = 10000;
// Counted in objects with the root as 1: a chain of 256 passes and the 257th object is refused, by
// checkParents.
constexpr std::size_t kMostParentDepth = 256;
// Counted in open JSON lists and objects, the outermost one included; this is separate from the
// parent depth of scene objects.
constexpr std::size_t kMostNesting = 64;

/// Where in the file a value sits, made into text only when a refusal needs it, so that a file that is
/// sound builds none of the texts it would have shown. Only ever a parameter: it refers to the caller's
/// lambda, which must outlive the call.
class Place {
public:
    /// A fixed text: a literal, or a string that outlives the place.
    Place(const char* text) : text_(text) {}
    // Keeps only the address of the callable and a small function that knows its type, so making a
    // Place allocates nothing. A Place can itself be called for a string and would match this
    // constructor too; the second condition rules that out.
    template <class Make>
    requires(std::is_invocable_r_v<std::string, const Make&> && !std::is_same_v<std::decay_t<Make>, Place>)
        Place(const Make& make)
        : make_(&make), call_([](const void* f) { return std::string((*static_cast<const Make*>(f))()); }) {}

    // A set make_ decides for the callable, and anything else is the fixed text. An empty result
    // is allowed and means the file as a whole; fail then leaves the place out.
    std::string operator()() const { return make_ ? call_(make_) : std::string(text_); }

private:
    std::string_view text_;
    // Address of the caller's callable, not owned; null when the place is a fixed text.
    const void* make_ = nullptr;
    // Casts make_ back to its real type and calls it; set exactly when make_ is.
    std::string (*call_)(const void*) = nullptr;
};

/// A first pass over the text, without building anything: it finds the first duplicated key of any JSON
/// object (the library would keep only the last one) and counts what the file holds against the limits
/// above, so that an oversized file is refused before its document is built. Linear in the text.
class SceneSurvey : public nlohmann::json_sax<Json> {
public:
    // The result of each of these callbacks tells the library whether to go on. Returning false
    // ends sax_parse, which then returns false itself.
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        if (!open(true)) return false;
        // Only objects get a set of keys, and lists add none, so the last set belongs to the
        // innermost open object, the one the next key is part of. It is added after open has
        // agreed, in step with the entry on stack_.
        keys_.emplace_back();
        return true;
    }
    bool key(string_t& name) override {
        // The same key in two different objects is fine, since each object has its own set. Only
        // the first repeat is kept, and the survey goes on so that the limits are still checked
        // over the rest of the text.
        if (!keys_.back().insert(name).second && duplicate_.empty()) duplicate_ = name;
        // With one container open, the key belongs to the outermost object. It stays in place
        // while its value is walked, which is how open knows the list it is in.
        if (stack_.size() == 1) topKey_ = name;
        return true;
    }
    bool end_object() override {
        keys_.pop_back();
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    // Only stops the survey. The text of a syntax error comes from the full parse in readJson,
    // which meets the same error again.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    const std::string& duplicate() const { return duplicate_; }
    /// Empty while the file is within the limits; else which one it passes.
    const std::string& overLimit() const { return overLimit_; }

private:
    // Entries of the top-level "objects" and "materials" lists are counted as they open.
    bool open(bool isObject) {
        // Called before the new container is pushed, so a stack of object then list means that an
        // entry of a top-level list is opening. In {"objects": [{ the second brace finds the stack
        // at [true, false] and topKey_ at "objects". Deeper lists, such as an object's components,
        // have a longer stack and are not counted.
        if (stack_.size() == 2 && stack_[0] && !stack_[1]) {
            // The count goes up before the comparison, so entry 100000 passes and entry 100001 is
            // refused.
            if (topKey_ == "objects" && ++objects_ > kMostObjects)
                return refuse(atMost(kMostObjects, "objects"));
            if (topKey_ == "materials" && ++materials_ > kMostMaterials)
                return refuse(atMost(kMostMaterials, "materials"));
        }
        // The size is that of the containers already open, so the 64th may open and the 65th is
        // refused.
        if (stack_.size() >= kMostNesting)
            return refuse("lists and objects nested more than " + std::to_string(kMostNesting) +
                          " deep (a scene file may nest at most " + std::to_string(kMostNesting) + ")");
        stack_.push_back(isObject);
        return true;
    }
    bool value() {
        // An entry that is a plain value takes a place in the list as well and adds to the count;
        // the comparison with the limit is made in open.
        if (stack_.size() == 2 && stack_[0] && !stack_[1] && topKey_ == "objects") ++objects_;
        return true;
    }
    // Worded to follow "the file holds" in readJson: "more than 10000 materials (a scene may hold
    // at most 10000)".
    static std::string atMost(std::size_t most, const char* what) {
        const std::string count = std::to_string(most);
        return "more than " + count + " " + what + " (a scene may hold at most " + count + ")";
    }
    // Returns false so that open can pass the result straight on and end the survey. A filled
    // overLimit_ is what tells this stop from a syntax error.
    bool refuse(std::string why) {
        overLimit_ = std::move(why);
        return false;
    }

    std::vector<bool> stack_;  // open containers, true for objects
    // One set per open object, innermost last; its size equals the number of true entries in
    // stack_.
    std::vector<std::unordered_set<std::string>> keys_;
    std::string topKey_;
    std::size_t objects_ = 0;
    std::size_t materials_ = 0;
    std::string duplicate_;
    std::string overLimit_;
};

// Reads one file and is then spent, since parse moves the result out. The object list gets its
// full size once, in readIdentities, and does not grow afterwards, so places and references into
// it hold through all later steps. No method is left with a half-valid result: a fault leaves by
// way of fail.
class SceneParser {
public:
    explicit SceneParser(std::string_view fileName) : fileName_(fileName) {}

    SceneDescription parse(std::string_view text) {
        const Json root = readJson(text);
        // Must come before any key is looked up: the steps below take the root to be an object.
        if (!root.is_object()) fail("", "a scene file holds one JSON object, got " + shown(root));
        onlyKeys(root, "", {"scene", "materials", "animations", "objects"});
        scene_.fileName = fileName_;
        scene_.name = requiredString(root, "scene", "");
        if (scene_.name.empty()) fail("", "\"scene\" must name the scene");
        if (const Json* materials = optional(root, "materials")) readMaterials(*materials);
        if (const Json* animations = optional(root, "animations")) readAnimations(*animations);
        const Json* objects = optional(root, "objects");
        // Unlike materials and animations, this list is required. It may be empty, which gives a
        // scene without objects.
        if (!objects || !objects->is_array()) fail("", "\"objects\" expects a list of objects");
        // Has to run before the loop below, because a parent, a reference or a click binding may
        // name an object that comes later in the file.
        readIdentities(*objects);
        for (std::size_t i = 0; i < objects->size(); ++i)
            readObject((*objects)[i], i);
        // Needs every parent filled in, so it can only follow the loop. buildScene counts on its
        // result when it links objects.
        checkParents();
        // The scene is a member, so without the explicit move it would be copied on return.
        return std::move(scene_);
    }

private:
    // Builds one line from file name, place and reason, for example: level.json: object 7 "Door":
    // unknown key "colr". Only here is the place turned into text. It always throws, which is why
    // callers may use a pointer or optional right after the check that calls it.
    [[noreturn]] void fail(const Place& where, const std::string& why) const {
        const std::string place = where();
        throw Refusal{fileName_ + ": " + (place.empty() ? "" : place + ": ") + why};
    }

    Json readJson(std::string_view text) const {
        SceneSurvey survey;
        // False both for a syntax error and for a passed limit, so the two have to be told apart
        // by overLimit.
        const bool surveyed = Json::sax_parse(text.begin(), text.end(), &survey);
        // Checked before Json::parse, so that an oversized file never has its document built.
        if (!survey.overLimit().empty()) fail("", "the file holds " + survey.overLimit());
        // Reported only when the survey got through the whole text. In a file that is also
        // malformed, the syntax error below is reported instead.
        if (surveyed && !survey.duplicate().empty())
            fail("", "the key " + quotedText(survey.duplicate()) + " appears twice in one object");
        Json root;
        try {
            root = Json::parse(text.begin(), text.end());
        } catch (const Json::exception& fault) {
            // The library's messages start with "[json.exception.parse_error.101] ": keep what follows.
            std::string why = fault.what();
            // Both the bracketed prefix and its end must be found before anything is cut; a
            // message of another shape is kept whole.
            if (const auto end = why.find("] "); why.rfind("[json.", 0) == 0 && end != std::string::npos)
                why.erase(0, end + 2);
            fail("", "not JSON: " + why);
        }
        return root;
    }

    void onlyKeys(const Json& object, const Place& where,
                  std::initializer_list<std::string_view> keys) const {
        // A misspelt key would otherwise be skipped and leave a default in place without a word;
        // here it is a refusal that quotes the key.
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (std::string_view allowed : keys)
                known = known || key == allowed;
            if (!known) fail(where, "unknown key " + quotedText(key));
        }
    }

    // The pointer leads into the parsed document and is good as long as that is. A key holding
    // null is present, not missing, which is how "parent": null gets as far as objectSlot.
    static const Json* optional(const Json& object, const char* key) {
        const auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }

    // An empty string passes; callers that need a real name test for that themselves.
    std::string requiredString(const Json& object, const char* key, const Place& where) const {
        const Json* value = optional(object, key);
        if (!value) fail(where, "\"" + std::string(key) + "\" is missing");
        if (!value->is_string())
            fail(where, "\"" + std::string(key) + "\" expects a string, got " + shown(*value));
        return value->get<std::string>();
    }

    // Tells a missing key from a wrong value: a missing key gives an empty result and the caller
    // keeps its default, while a value that read refuses ends in fail. An empty result therefore
    // only ever means that the key is absent. A null counts as a value and goes to read like any
    // other.
    template <class Read>
    auto readKey(const Json& object, const char* key, const Place& where, const char* expects,
                 Read read) const -> std::optional<typename decltype(read(object))::value_type> {
        const Json* value = optional(object, key);
        if (!value) return std::nullopt;
        auto result = read(*value);
        if (!result)
            fail(where, "\"" + std::string(key) + "\" expects " + expects + ", got " + shown(*value));
        return result;
    }

    // ---------------------------------------------------------------- materials

    void readMaterials(const Json& materials) {
        if (!materials.is_array()) fail("", "\"materials\" expects a list, got " + shown(materials));
        // Holds the names of this file only; the same name in another scene file is not noticed
        // here.
        std::unordered_set<std::string> names;
        for (std::size_t i = 0; i < materials.size(); ++i) {
            const Json& entry = materials[i];
            // Used until the name has been read; after that, where gives both the place in the
            // list and the name.
            const auto at = [&] { return "material " + indexText(i); };
            if (!entry.is_object()) fail(at, "expects an object, got " + shown(entry));
            Material material;
            material.name = requiredString(entry, "name", at);
            const auto where = [&] { return at() + " " + quotedText(material.name); };
            onlyKeys(entry, where, {"name", "colour", "picture"});
            if (material.name.empty()) fail(where, "\"name\" must not be empty");
            if (!names.insert(material.name).second) fail(where, "the scene declares this material twice");
            // Without the key, the material keeps the colour that Material starts with.
            if (auto colour = readKey(entry, "colour", where, expectation(FieldKind::Colour), asColour))
                material.colour = *colour;
            if (optional(entry, "picture")) material.picture = requiredString(entry, "picture", where);
            // The name moves away with the material, and where refers to it, so nothing may report
            // a fault for this entry after this line.
            scene_.materials.push_back(std::move(material));
        }
    }

    // ---------------------------------------------------------------- animations

    void readAnimations(const Json& animations) {
        if (!animations.is_array()) fail("", "\"animations\" expects a list, got " + shown(animations));
        std::unordered_set<std::string> names;
        for (std::size_t i = 0; i < animations.size(); ++i) {
            const Json& entry = animations[i];
            const auto at = [&] { return "animation " + indexText(i); };
            if (!entry.is_object()) fail(at, "expects an object, got " + shown(entry));
            AnimationClip clip;
            clip.name = requiredString(entry, "name", at);
            const auto where = [&] { return at() + " " + quotedText(clip.name); };
            onlyKeys(entry, where, {"name", "loop", "next", "keys"});
            if (clip.name.empty()) fail(where, "\"name\" must not be empty");
            // Clips are told apart by name, so a repeat within the file is refused, as for
            // materials.
            if (!names.insert(clip.name).second) fail(where, "the scene declares this animation twice");
            if (const Json* loop = optional(entry, "loop")) {
                if (!loop->is_boolean()) fail(where, "\"loop\" expects true or false, got " + shown(*loop));
                clip.loop = loop->get<bool>();
            }
            // Taken as a plain name. It is not looked up among the clips of this file, so the
            // order of the clips does not matter here.
            if (optional(entry, "next")) clip.next = requiredString(entry, "next", where);
            const Json* keys = optional(entry, "keys");
            // At least one key is required, so a clip that leaves the parser never has an empty
            // key list.
            if (!keys || !keys->is_array() || keys->empty()) fail(where, "\"keys\" expects a list of keys");
            // The lambda for the place is a temporary that lives until the whole statement ends,
            // long enough for the call that takes it.
            for (std::size_t k = 0; k < keys->size(); ++k)
                clip.keys.push_back(
                    readAnimationKey((*keys)[k], [&] { return where() + ": key " + indexText(k); }));
            // Neighbouring keys may share a time but must not go back: 0, 0.5, 0.5 passes, while
            // 0, 0.5, 0.3 is refused at key 2. Starting at 1 gives every key checked a
            // predecessor.
            for (std::size_t k = 1; k < clip.keys.size(); ++k)
                if (clip.keys[k].time < clip.keys[k - 1].time)
                    fail([&] { return where() + ": key " + indexText(k); }, "\"time\" goes back");
            scene_.animations.push_back(std::move(clip));
        }
    }

    AnimationKey readAnimationKey(const Json& entry, const Place& where) const {
        if (!entry.is_object()) fail(where, "expects an object, got " + shown(entry));
        onlyKeys(entry, where, {"time", "position", "rotation", "scale", "colour"});
        AnimationKey key;
        const auto time = readKey(entry, "time", where, "a number of seconds", asFloat);
        // A value of the wrong type has already been refused inside readKey, so an empty time here
        // means that the key is missing.
        if (!time || *time < 0.f) fail(where, "\"time\" expects a number of seconds, 0 or more");
        key.time = *time;
        // The keys from here on may be left out; the parts not given stay as AnimationKey sets
        // them up.
        if (auto position = readKey(entry, "position", where, "[x, y, z]", asVec3)) key.position = *position;
        if (auto rotation = readKey(entry, "rotation", where, "[x, y, z] in degrees", asVec3))
            key.rotation = *rotation;
        if (auto scale = readKey(entry, "scale", where, "[x, y, z]", asVec3)) key.scale = *scale;
        key.colour = readKey(entry, "colour", where, expectation(FieldKind::Colour), asColour);
        return key;
    }

    // ---------------------------------------------------------------- objects

    std::string objectWhere(std::size_t index) const {
        // Reads the stored id and name, so it is of use only once readIdentities has filled them
        // in for this object.
        const ObjectDescription& object = scene_.objects[index];
        return "object " + idText(object.id) + " " + quotedText(object.name);
    }

    /// First pass: ids, names and component classes, so that references can point anywhere in the file.
    void readIdentities(const Json& objects) {
        // Sized in one go so that place i in the file is place i in the description, and so that
        // no later step moves the objects.
        scene_.objects.resize(objects.size());
        slots_.reserve(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const Json& entry = objects[i];
            const auto position = [&] { return "objects[" + indexText(i) + "]"; };
            if (!entry.is_object()) fail(position, "expects an object, got " + shown(entry));
            const Json* id = optional(entry, "id");
            if (!id) fail(position, "\"id\" is missing");
            const auto number = asInteger(*id);
            if (!number) fail(position, "\"id\" expects a whole number, got " + shown(*id));
            ObjectDescription& object = scene_.objects[i];
            // Stored at once, because the place texts below read the id, and later the name, from
            // the object itself.
            object.id = *number;
            object.name = requiredString(entry, "name", [&] { return "object " + idText(object.id); });
            // A failed emplace leaves the earlier entry untouched, so existing leads to the object
            // that used the id first and the message can name both.
            const auto [existing, added] = slots_.emplace(object.id, i);
            if (!added)
                fail([&] { return objectWhere(i); },
                     "id " + idText(object.id) + " is already used by " + objectWhere(existing->second));
            readClasses(entry, i);
        }
    }

    // Resolves only the classes. Finding a component on another object needs every object's
    // classes, while "enabled" and "fields" wait for readComponent.
    void readClasses(const Json& entry, std::size_t index) {
        const Json* components = optional(entry, "components");
        if (!components) return;
        const auto where = [&] { return objectWhere(index); };
        if (!components->is_array()) fail(where, "\"components\" expects a list, got " + shown(*components));
        for (std::size_t c = 0; c < components->size(); ++c) {
            const Json& component = (*components)[c];
            const auto position = [&] { return where() + ": component " + indexText(c); };
            if (!component.is_object()) fail(position, "expects an object, got " + shown(component));
            const std::string className = requiredString(component, "class", position);
            // A class has to be in the registry before the scene is parsed; a name it does not
            // know refuses the whole file.
            const ComponentClass* found = ComponentRegistry::instance().find(className);
            if (!found) fail(where, "unknown component class " + quotedText(className));
            // One entry is added per list entry, in file order, so that component c of the
            // description is component c of the file. readComponent depends on this match.
            scene_.objects[index].components.push_back({found, true, {}});
        }
    }

    void readObject(const Json& entry, std::size_t index) {
        // Already holds its id, name and component classes from the first pass; this one adds the
        // rest. Keys the file leaves out keep the defaults of ObjectDescription.
        ObjectDescription& object = scene_.objects[index];
        const auto where = [&] { return objectWhere(index); };
        onlyKeys(entry, where,
                 {"id", "name", "tag", "active", "parent", "position", "rotation", "scale", "persistent",
                  "components"});
        if (optional(entry, "tag")) object.tag = requiredString(entry, "tag", where);
        // Wrapped as an optional to suit readKey. Only true and false count: 0, 1 and "true" are
        // refused.
        const auto asBool = [](const Json& value) {
            return value.is_boolean() ? std::optional(value.get<bool>()) : std::nullopt;
        };
        if (auto active = readKey(entry, "active", where, "true or false", asBool)) object.active = *active;
        if (auto persistent = readKey(entry, "persistent", where, "true or false", asBool))
            object.persistent = *persistent;
        if (auto position = readKey(entry, "position", where, "[x, y, z]", asVec3))
            object.position = *position;
        if (auto rotation = readKey(entry, "rotation", where, "[x, y, z] in degrees", asVec3))
            object.rotation = *rotation;
        if (auto scale = readKey(entry, "scale", where, "[x, y, z]", asVec3)) object.scale = *scale;
        // May point further down the file or form a loop at this stage; checkParents sorts that
        // out once all parents are read.
        if (const Json* parent = optional(entry, "parent"))
            object.parent = objectSlot(*parent, where, "\"parent\"");
        // No check that this is a list of objects is needed, since readClasses has refused
        // anything else.
        if (const Json* components = optional(entry, "components"))
            for (std::size_t c = 0; c < components->size(); ++c)
                readComponent((*components)[c], index, c);
    }

    /// An id (or null) as a place in the object list; a dangling id is refused.
    ObjectSlot objectSlot(const Json& value, const Place& where, const Place& what) const {
        // Null is a valid way to say "unset", so callers that need a target must refuse null
        // before they come here.
        if (value.is_null()) return std::nullopt;
        const auto id = asInteger(value);
        if (!id) fail(where, what() + " expects an object id or null, got " + shown(value));
        // Complete at this point, because readIdentities went through the whole list first. An id
        // that is missing here is in no object of the file.
        const auto found = slots_.find(*id);
        if (found == slots_.end())
            fail(where, what() + " refers to object " + idText(*id) + ", which is not in the scene");
        return found->second;
    }

    /// Persistent objects are roots, no parent chain loops, and none is deeper than the limit. Each object's
    /// depth is found once, so the whole check is linear however long the chains.
    void checkParents() const {
        const std::size_t count = scene_.objects.size();
        for (std::size_t i = 0; i < count; ++i) {
            const ObjectDescription& object = scene_.objects[i];
            if (object.persistent && object.parent)
                fail([&] { return objectWhere(i); },
                     "\"persistent\" is for root objects only (its parent is " + objectWhere(*object.parent) +
                         ")");
        }
        // Free to serve as a mark, since the smallest real depth is 1.
        constexpr std::size_t kUnknown = 0;
        // The largest value of the type, far above any depth the limit allows, so it cannot be
        // mistaken for one.
        constexpr std::size_t kOnChain = static_cast<std::size_t>(-1);
        // 0: not seen yet; kOnChain: on the chain being walked; else the object's depth (a root is 1).
        std::vector<std::size_t> depth(count, kUnknown);
        std::vector<std::size_t> chain;
        for (std::size_t start = 0; start < count; ++start) {
            chain.clear();
            ObjectSlot at = start;
            // Walks up from start and marks each object on the way. It stops above a root, at an
            // object whose depth an earlier walk found, or at an object marked in this same walk.
            while (at && depth[*at] == kUnknown) {
                depth[*at] = kOnChain;
                chain.push_back(*at);
                at = scene_.objects[*at].parent;
            }
            // Earlier walks have replaced all their marks with depths, so a mark met here was set
            // by this walk, and the chain has come back on itself. An object that is its own
            // parent is caught too: it is marked, then met again at once.
            if (at && depth[*at] == kOnChain)
                fail([&] { return objectWhere(*at); }, "its parent chain loops back to it");
            // The depth just above the chain: 0 when the walk ran past a root, else the known
            // depth of the object it stopped at.
            std::size_t reached = at ? depth[*at] : 0;
            // Goes back from the topmost object to start. For C under B under root A, the chain is
            // C, B, A and the depths become A 1, B 2, C 3. A later child D of C makes a chain of
            // its own, starts from 3 and gets 4, without walking up to A again.
            for (auto walked = chain.rbegin(); walked != chain.rend(); ++walked) {
                depth[*walked] = ++reached;
                if (reached > kMostParentDepth)
                    fail([&] { return objectWhere(*walked); },
                         "its parent chain is more than " + std::to_string(kMostParentDepth) +
                             " objects deep (a scene may nest at most " + std::to_string(kMostParentDepth) +
                             ")");
            }
        }
    }

    // ---------------------------------------------------------------- components and fields

    void readComponent(const Json& entry, std::size_t objectIndex, std::size_t componentIndex) {
        // Exists already, because readClasses added one entry for each component in the list.
        ComponentDescription& component = scene_.objects[objectIndex].components[componentIndex];
        const ComponentClass& componentClass = *component.componentClass;
        const auto where = [&] { return objectWhere(objectIndex); };
        const auto position = [&] { return where() + ": component " + componentClass.name; };
        onlyKeys(entry, position, {"class", "enabled", "fields"});
        if (const Json* enabled = optional(entry, "enabled")) {
            if (!enabled->is_boolean())
                fail(position, "\"enabled\" expects true or false, got " + shown(*enabled));
            component.enabled = enabled->get<bool>();
        }
        const Json* fields = optional(entry, "fields");
        if (!fields) return;
        if (!fields->is_object()) fail(position, "\"fields\" expects an object, got " + shown(*fields));
        // The library's objects keep their keys sorted, so the fields are stored, and later
        // assigned, in order of name and not in the order of the file.
        for (const auto& [name, value] : fields->items()) {
            const FieldInfo* info = componentClass.field(name);
            if (!info) fail(where, componentClass.name + " has no field " + quotedText(name));
            // The description keeps info as a plain pointer it does not own, and assign uses it
            // again when the scene is built.
            component.fields.push_back({info, readField(*info, value, where)});
        }
    }

    FieldValue readField(const FieldInfo& info, const Json& value, const Place& where) const {
        const auto field = [&] { return "field " + quotedText(info.name); };
        // Always throws, by way of fail. The return after the last call to it is only there to
        // satisfy the function's return type.
        auto wrong = [&]() {
            fail(where, field() + " expects " + expectation(info.kind) + ", got " + shown(value));
        };
        // Looks at the number after conversion, the same value that gets stored, and passes
        // everything when the field declares no range. The message shows what the author wrote.
        const auto inRange = [&](double number) {
            if (info.range && !info.range->holds(number))
                fail(where, field() + " must be from " + numberText(info.range->least) + " to " +
                                numberText(info.range->most) + ", got " + shown(value));
        };
        // A case that suits the value returns from inside the switch; a break means the type did
        // not fit and leads to the shared refusal below. Each case must return exactly the type
        // that belongs to its kind, since assign picks the type by kind.
        switch (info.kind) {
            case FieldKind::Float:
                if (auto number = asFloat(value)) {
                    inRange(*number);
                    return *number;
                }
                break;
            case FieldKind::Int:
                if (auto number = asInt(value)) {
                    inRange(*number);
                    return *number;
                }
                break;
            case FieldKind::Bool:
                if (value.is_boolean()) return value.get<bool>();
                break;
            case FieldKind::String:
                if (value.is_string()) return value.get<std::string>();
                break;
            case FieldKind::Vec3:
                if (auto vector = asVec3(value)) return *vector;
                break;
            case FieldKind::Colour:
                if (auto colour = asColour(value)) return *colour;
                break;
            case FieldKind::ObjectRef:
                // Null, a wrong type and an unknown id are all dealt with in objectSlot, so this
                // case needs no break.
                return objectSlot(value, where, field);
            case FieldKind::ComponentRef:
                // Spelt out as an optional of ComponentSlot, because an unset ObjectSlot is
                // another alternative of the same variant and the type decides which kind the
                // value has.
                if (value.is_null()) return std::optional<ComponentSlot>();
                if (value.is_object()) return std::optional(componentSlot(info, value, where, field));
                break;
            case FieldKind::StringList:
                if (value.is_array()) return stringList(value, where, field);
                break;
            case FieldKind::ObjectRefList:
                if (value.is_array()) return objectSlots(value, where, field);
                break;
            case FieldKind::ClickBindings:
                if (value.is_array()) return bindings(value, where, field);
                break;
        }
        wrong();
        return {};
    }

    std::vector<std::string> stringList(const Json& value, const Place& where, const Place& field) const {
        std::vector<std::string> list;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_string())
                fail(where, field() + " entry " + indexText(i) + " expects a string, got " + shown(value[i]));
            list.push_back(value[i].get<std::string>());
        }
        return list;
    }

    std::vector<ObjectSlot> objectSlots(const Json& value, const Place& where, const Place& field) const {
        // Entries of null are kept as empty slots, not dropped: [4, null, 9] gives three entries,
        // the middle one unset.
        std::vector<ObjectSlot> slots;
        for (std::size_t i = 0; i < value.size(); ++i)
            slots.push_back(objectSlot(value[i], where, [&] { return field() + " entry " + indexText(i); }));
        return slots;
    }

    /// The first component on the object that is a `className` (a base class name finds derived ones).
    std::optional<std::size_t> findComponent(std::size_t objectIndex, std::string_view className) const {
        // Searches in file order and stops at the first match, so when an object carries two
        // components of one class, the second cannot be reached by that class name.
        const auto& components = scene_.objects[objectIndex].components;
        for (std::size_t c = 0; c < components.size(); ++c)
            if (components[c].componentClass->is(className)) return c;
        return std::nullopt;
    }

    ComponentSlot componentSlot(const FieldInfo& info, const Json& value, const Place& where,
                                const Place& field) const {
        onlyKeys(value, [&] { return where() + ": " + field(); }, {"object", "component"});
        const Json* object = optional(value, "object");
        // An unset reference is written as null for the whole field, not as an object without a
        // target. Refusing it here means target holds a value wherever it is used below.
        if (!object || object->is_null()) fail(where, field() + " names no \"object\"");
        const ObjectSlot target = objectSlot(*object, where, field);
        // Without a "component" key, the class that the field declares is searched for.
        std::string className = info.refClass;
        if (const Json* component = optional(value, "component")) {
            if (!component->is_string())
                fail(where, field() + " \"component\" expects a class name, got " + shown(*component));
            className = component->get<std::string>();
        }
        const auto found = findComponent(*target, className);
        if (!found)
            fail(where, field() + " refers to " + objectWhere(*target) + ", which has no " + className);
        const ComponentClass& foundClass = *scene_.objects[*target].components[*found].componentClass;
        // The name in the file may be any class found on the object, so a match is not enough: if
        // the field wants class A and the file names an unrelated B that is there, the search
        // succeeds and this test refuses it. A class derived from the declared one passes.
        if (!foundClass.is(info.refClass))
            fail(where, field() + " expects a " + info.refClass + ", but the " + className + " on " +
                            objectWhere(*target) + " is a " + foundClass.name);
        return {*target, *found};
    }

    std::vector<BindingDescription> bindings(const Json& value, const Place& where,
                                             const Place& field) const {
        std::vector<BindingDescription> list;
        for (std::size_t i = 0; i < value.size(); ++i)
            list.push_back(binding(value[i], where, [&] { return field() + " entry " + indexText(i); }));
        return list;
    }

    // There are two forms. With a "component", the operation is looked up on that component's
    // class; without one, the binding acts on the object itself and can only be SetActive with
    // true or false.
    BindingDescription binding(const Json& entry, const Place& where, const Place& what) const {
        if (!entry.is_object())
            fail(where,
                 what() +
                     " expects {\"object\": id, \"component\": \"Class\", \"operation\": \"Name\"}, got " +
                     shown(entry));
        onlyKeys(entry, [&] { return where() + ": " + what(); },
                 {"object", "component", "operation", "argument"});
        BindingDescription result;
        const Json* object = optional(entry, "object");
        if (!object || object->is_null()) fail(where, what() + " names no \"object\"");
        // Can be used without a test, because null, the one input that gives an empty slot, was
        // refused just above.
        result.object = *objectSlot(*object, where, what);
        result.operation = requiredString(entry, "operation", [&] { return where() + ": " + what(); });
        const Json* argument = optional(entry, "argument");
        const Json* component = optional(entry, "component");
        if (!component) {
            if (result.operation != ClickBinding::kSetActive)
                fail(where, what() + " names no component, so its operation must be \"SetActive\", got " +
                                quotedText(result.operation));
            // The argument has no default: leaving it out is refused with "got none".
            if (!argument || !argument->is_boolean())
                fail(where, what() + " SetActive expects an \"argument\" of true or false, got " +
                                (argument ? shown(*argument) : std::string("none")));
            result.argument = argument->get<bool>();
            // The component stays empty, which is how buildScene's side recognises a binding to
            // the object itself.
            return result;
        }
        if (!component->is_string())
            fail(where, what() + " \"component\" expects a class name, got " + shown(*component));
        const std::string className = component->get<std::string>();
        result.component = findComponent(result.object, className);
        if (!result.component)
            fail(where, what() + " refers to " + objectWhere(result.object) + ", which has no " + className);
        const ComponentClass& target =
            *scene_.objects[result.object].components[*result.component].componentClass;
        // Asked of the class actually found on the object, not of the name in the file, which may
        // be that of a base class.
        const OperationInfo* operation = target.operation(result.operation);
        if (!operation)
            fail(where, what() + ": " + target.name + " has no operation " + quotedText(result.operation));
        result.argument = bindingArgument(
            *operation, argument, where, [&] { return what() + ": " + target.name + "." + operation->name; });
        return result;
    }

    // The operation decides what is accepted. The argument pointer is null when the file gives
    // none, and wrong handles that case before anything reads through it.
    Argument bindingArgument(const OperationInfo& operation, const Json* argument, const Place& where,
                             const Place& what) const {
        auto wrong = [&]() {
            fail(where, what() + " expects " + argumentExpectation(operation.argument) + ", got " +
                            (argument ? shown(*argument) : std::string("no argument")));
        };
        if (operation.argument == ArgumentKind::None) {
            // Any "argument" key counts here, even one holding null, since the pointer is set
            // whenever the key is present.
            if (argument) wrong();
            return std::monostate{};
        }
        // Must come before the switch, whose cases read through the pointer.
        if (!argument) wrong();
        switch (operation.argument) {
            case ArgumentKind::Int:
                // Follows the same rules as an Int field: 5.0 is taken as 5 and 2.5 is refused.
                if (auto number = asInt(*argument)) return *number;
                break;
            case ArgumentKind::Float:
                if (auto number = asFloat(*argument)) return *number;
                break;
            case ArgumentKind::String:
                if (argument->is_string()) return argument->get<std::string>();
                break;
            case ArgumentKind::Bool:
                if (argument->is_boolean()) return argument->get<bool>();
                break;
            case ArgumentKind::None:
                break;
        }
        wrong();
        return std::monostate{};
    }

    std::string fileName_;
    SceneDescription scene_;
    // From the id in the file to the place in scene_.objects; filled by readIdentities and only
    // read after that.
    std::unordered_map<ObjectId, std::size_t> slots_;
};

// ---------------------------------------------------------------- building

struct Built {
    // Indexed by the same places as SceneDescription::objects, so a slot from the parser can be
    // used here directly. The pointers are for use while buildScene runs.
    std::vector<Object*> objects;
    // By object place, then by component place, matching the two parts of a ComponentSlot.
    std::vector<std::vector<Component*>> components;

    ObjectRef object(const ObjectSlot& slot) const { return slot ? objects[*slot]->ref() : ObjectRef{}; }
};

// Writes one authored value straight into the component's member. It runs only after every object
// and component exists, since references are turned into live ones here.
void assign(const FieldDescription& field, Component& component, const Built& built) {
    // The casts below trust the kind, and nothing else would notice a pointer of the wrong type. A
    // description put together by hand has to keep value and kind in step.
    DASH_ASSERT(field.value.index() == static_cast<std::size_t>(field.info->kind),
                "a field value of the wrong kind: build only what parseScene returned");
    void* address = field.info->address(component);
    auto componentRef = [&](ComponentRefBase& ref, const std::optional<ComponentSlot>& slot) {
        // Component id 0 goes with an empty object for an unset reference.
        if (!slot) return ref.reset(ObjectRef{}, 0);
        ref.reset(built.objects[slot->object]->ref(), built.components[slot->object][slot->component]->id());
    };
    switch (field.info->kind) {
        case FieldKind::Float:
            *static_cast<float*>(address) = std::get<float>(field.value);
            break;
        case FieldKind::Int:
            *static_cast<int*>(address) = std::get<int>(field.value);
            break;
        case FieldKind::Bool:
            *static_cast<bool*>(address) = std::get<bool>(field.value);
            break;
        case FieldKind::String:
            *static_cast<std::string*>(address) = std::get<std::string>(field.value);
            break;
        case FieldKind::Vec3:
            *static_cast<glm::vec3*>(address) = std::get<glm::vec3>(field.value);
            break;
        case FieldKind::Colour:
            *static_cast<Colour*>(address) = std::get<Colour>(field.value);
            break;
        case FieldKind::ObjectRef:
            *static_cast<ObjectRef*>(address) = built.object(std::get<ObjectSlot>(field.value));
            break;
        case FieldKind::ComponentRef:
            // The cast comes from an untyped pointer and cannot adjust it, so for this kind the
            // address must be that of the ComponentRefBase itself.
            componentRef(*static_cast<ComponentRefBase*>(address),
                         std::get<std::optional<ComponentSlot>>(field.value));
            break;
        case FieldKind::StringList:
            *static_cast<std::vector<std::string>*>(address) =
                std::get<std::vector<std::string>>(field.value);
            break;
        case FieldKind::ObjectRefList: {
            auto& list = *static_cast<std::vector<ObjectRef>*>(address);
            // The authored list replaces whatever the component put there when it was made;
            // without this, the entries would be added behind those.
            list.clear();
            for (const ObjectSlot& slot : std::get<std::vector<ObjectSlot>>(field.value))
                list.push_back(built.object(slot));
            break;
        }
        case FieldKind::ClickBindings: {
            auto& list = *static_cast<std::vector<ClickBinding>*>(address);
            // Cleared for the same reason as the object list above: the file's bindings stand
            // alone.
            list.clear();
            for (const BindingDescription& binding : std::get<std::vector<BindingDescription>>(field.value)) {
                ClickBinding made;
                const ObjectRef target = built.objects[binding.object]->ref();
                // A binding to the object itself has no component, and id 0 marks that.
                made.target.reset(target, binding.component
                                              ? built.components[binding.object][*binding.component]->id()
                                              : 0);
                made.operation = binding.operation;
                made.argument = binding.argument;
                list.push_back(std::move(made));
            }
            break;
        }
    }
}

}  // namespace

// On success error is emptied; on failure it holds the message and the result is empty. No World
// is touched, so a refused file leaves nothing to undo. The component classes must be registered
// before the call.
std::optional<SceneDescription> parseScene(std::string_view text, std::string_view fileName,
                                           std::string& error) {
    try {
        SceneDescription scene = SceneParser(fileName).parse(text);
        error.clear();
        return scene;
    } catch (const Refusal& refusal) {
        error = refusal.message;
    } catch (const nlohmann::json::exception& fault) {
        // Only a slip of this parser gets here; the scene is refused all the same.
        error = std::string(fileName) + ": cannot read the scene: " + fault.what();
    }
    return std::nullopt;
}

// Expects a description that parseScene returned: places are used as indexes without a check, and
// a loop of parents is not looked for again. Each pass finishes for all objects before the next
// begins, because parents and references may point forward in the list.
void buildScene(const SceneDescription& scene, World& world) {
    Built built;
    built.objects.reserve(scene.objects.size());
    // Given its full size now, since the loop reaches into it by object place, whereas the object
    // list grows one by one in the same order.
    built.components.resize(scene.objects.size());
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const ObjectDescription& description = scene.objects[i];
        Object& object = world.create(description.name);
        // Hidden before any component joins, so that nothing of a hidden object wakes on the way.
        object.setActive(description.active);
        object.setTag(description.tag);
        object.transform().setLocalPosition(description.position);
        object.transform().setLocalRotation(Transform::fromEuler(description.rotation));
        object.transform().setLocalScale(description.scale);
        for (const ComponentDescription& component : description.components)
            built.components[i].push_back(&object.addComponent(*component.componentClass));
        built.objects.push_back(&object);
    }
    // A separate pass, because a parent may stand later in the list than its child and would not
    // have been created yet.
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (const ObjectSlot& parent = scene.objects[i].parent)
            built.objects[i]->setParent(built.objects[*parent], false);
    // Needs every component in place: a field of the first object may refer to a component of the
    // last one.
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const auto& components = scene.objects[i].components;
        for (std::size_t c = 0; c < components.size(); ++c) {
            Component& component = *built.components[i][c];
            for (const FieldDescription& field : components[c].fields)
                assign(field, component, built);
            // Comes after the component's fields are set. Only a component the file turns off is
            // touched.
            if (!components[c].enabled) component.setEnabled(false);
        }
    }
    // Last, when the objects are linked and filled in. checkParents has made sure that each of
    // these is a root.
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (scene.objects[i].persistent) world.persist(*built.objects[i]);
}

}  // namespace dash
