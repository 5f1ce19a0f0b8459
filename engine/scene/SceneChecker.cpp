/*
 * Checks a whole content folder against a set of rules and collects the faults as lines of text,
 * where loading for play would stop at the first. The rules are checked first, then scenes and
 * assets are read into shared tables, then each scene is checked alone, and last come the
 * questions that span scenes. Those rest on a graph of which scene's click bindings load which
 * other scene, and they are asked only when the scene list itself could be read. Scene checks also
 * note the asset names they meet, which the closing manifest check uses to find leftovers.
 */
#include "engine/scene/SceneChecker.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/ComponentClass.h"
#include "engine/core/QuotedText.h"
#include "engine/look/Material.h"
#include "engine/scene/Content.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneDescription.h"

namespace dash {

namespace {

using Json = nlohmann::json;

// A scene that could not be read keeps its entry with an empty description, so that positions in
// the list still equal build indexes.
struct Scene {
    std::string name;
    std::optional<SceneDescription> description;
};

/// Known asset names by kind; a kind that is absent is not checked.
using AssetNames = std::map<std::string, std::set<std::string, std::less<>>, std::less<>>;

// Serves a single run: the tables fill up as it goes and the result is moved out at the end. The
// rules are held by reference and must outlive it.
class Checker {
public:
    Checker(const std::filesystem::path& contentDir, const CheckRules& rules)
        : contentDir_(contentDir), rules_(rules) {}

    // The order matters. Scenes must be read before assets, since the known materials come from
    // them, and both before any scene is checked. The manifest comes last, when the names in use
    // have been gathered.
    std::vector<std::string> run() {
        checkRuleNames();
        readScenes();
        readAssets();
        // Needed before the scene checks, because looking for an object that persists from an
        // earlier scene already walks the ways between scenes.
        if (listed_) findWays();
        for (std::size_t i = 0; i < scenes_.size(); ++i)
            if (scenes_[i].description) checkScene(i);
        if (listed_) {
            checkReachable();
            checkMusic();
        }
        checkManifest();
        return std::move(faults_);
    }

private:
    // ---------------------------------------------------------------- reading

    void readScenes() {
        std::string error;
        auto order = readSceneList(contentDir_, error);
        listed_ = order.has_value();
        if (!order) {
            faults_.push_back(error);
            // The fault is noted and checking goes on with the files found in the folder. Their
            // order says nothing about build order, so listed_ stays false and the checks that
            // depend on it are left out.
            order = SceneOrder{unlistedScenes(), 0};
        }
        opening_ = order->opening;
        for (const std::string& name : order->names) {
            // The description is copied into the content below, not moved, because the checks
            // still read it from this entry.
            Scene scene{name, readSceneFile(contentDir_, name, error)};
            // The game takes every scene into one content: a name declared differently twice stops it.
            if (!scene.description || !content_.add(*scene.description, error)) faults_.push_back(error);
            scenes_.push_back(std::move(scene));
        }
    }

    /// Without a readable list, every scene file in the folder is still checked on its own.
    std::vector<std::string> unlistedScenes() const {
        std::vector<std::string> names;
        std::error_code code;
        // With the error code given, a folder that cannot be opened yields no entries instead of
        // throwing.
        for (const auto& entry : std::filesystem::directory_iterator(contentDir_ / "scenes", code)) {
            const auto& path = entry.path();
            if (path.extension() == ".json" && path.filename() != "list.json")
                names.push_back(path.stem().string());
        }
        // Directory order is unspecified; sorting keeps the order of the faults the same from run
        // to run.
        std::sort(names.begin(), names.end());
        return names;
    }

    void readAssets() {
        // Creates the entry even when no scene declares a material, so material names are checked
        // in any case, whereas sounds and pictures depend on the manifest.
        auto& materials = assets_["materials"];
        for (const Scene& scene : scenes_)
            if (scene.description)
                for (const Material& material : scene.description->materials)
                    materials.insert(material.name);
        std::string error;
        auto manifest = readAssetManifest(contentDir_, error);
        // manifest_ keeps given as false here, so the later manifest check is skipped and this
        // read error is the only line about it.
        if (!manifest) return faults_.push_back(error);
        manifest_ = std::move(*manifest);
        if (!manifest_.given) return;
        for (const auto& [name, sound] : manifest_.sounds)
            assets_["sounds"].insert(name);
        for (const auto& [name, picture] : manifest_.pictures) {
            assets_["pictures"].insert(name);
            std::error_code code;
            // For a picture without a file this is just the folder; the test below looks at the
            // name first and then never uses the path.
            const std::filesystem::path file = contentDir_ / "pictures" / picture.file;
            if (!picture.file.empty() && !std::filesystem::is_regular_file(file, code))
                faults_.push_back(std::string(kAssetManifestFile) + ": picture " + quotedJson(name) +
                                  ": there is no file pictures/" + picture.file);
        }
    }

    /// A rule naming a class or field that is not registered would silently check nothing.
    void checkRuleNames() {
        // Several rules may name the same class; remembering the reported ones gives one line for
        // each unknown class instead of one for each rule.
        std::set<std::string, std::less<>> reported;
        auto known = [&](const std::string& className) -> const ComponentClass* {
            // An empty class name means that the rule asks for no class, as with a template that
            // may carry anything, so it is not a fault.
            if (className.empty()) return nullptr;
            const ComponentClass* found = ComponentRegistry::instance().find(className);
            if (!found && reported.insert(className).second)
                faults_.push_back("checker: a rule names the class " + quotedJson(className) +
                                  ", which is not registered");
            return found;
        };
        // Stays silent when the class itself is unknown, since known has reported that and a
        // missing field would only be a consequence.
        auto declared = [&](const std::string& className, const std::string& field) {
            const ComponentClass* found = known(className);
            if (found && !found->field(field))
                faults_.push_back("checker: " + className + " declares no field " + quotedJson(field) +
                                  " to check");
        };
        for (const auto& rule : rules_.namedObjects)
            known(rule.user);
        for (const auto& rule : rules_.namedChildren)
            known(rule.user);
        for (const auto& rule : rules_.templateTags) {
            declared(rule.user, rule.field);
            known(rule.carries);
        }
        for (const auto& rule : rules_.listLengths) {
            // There are three outcomes here: an unknown class is reported by known, a known class
            // without the field by the first branch, and a field of another kind by the second.
            const ComponentClass* found = known(rule.user);
            const FieldInfo* field = found ? found->field(rule.field) : nullptr;
            if (found && !field)
                faults_.push_back("checker: " + rule.user + " declares no field " + quotedJson(rule.field) +
                                  " to check");
            else if (field && !isList(field->kind))
                faults_.push_back("checker: " + rule.user + "." + rule.field +
                                  " is not a list, so it has no length to check");
        }
        for (const auto& rule : rules_.navigation)
            if (const ComponentClass* found = known(rule.className);
                found && !found->operation(rule.operation))
                faults_.push_back("checker: " + rule.className + " declares no operation " +
                                  quotedJson(rule.operation) + " to check");
        for (const auto& rule : rules_.hiddenAtStart)
            declared(rule.user, rule.field);
        for (const auto& rule : rules_.valueChildren)
            declared(rule.user, rule.field);
        for (const auto& rule : rules_.assetFields)
            declared(rule.className, rule.field);
        for (const auto& rule : rules_.materialArrays)
            declared(rule.className, rule.field);
        for (const auto& rule : rules_.namedTargets)
            declared(rule.user, rule.field);
        for (const auto& rule : rules_.boundClicks) {
            declared(rule.user, rule.field);
            if (const ComponentClass* found = known(rule.className);
                found && !found->operation(rule.operation))
                faults_.push_back("checker: " + rule.className + " declares no operation " +
                                  quotedJson(rule.operation) + " to check");
        }
        for (const std::string& className : rules_.playClasses)
            known(className);
        known(rules_.musicClass);
    }

    // ---------------------------------------------------------------- helpers

    /// "sound" for the kind "sounds".
    static std::string singular(const std::string& kind) { return kind.substr(0, kind.size() - 1); }

    // Shows the object's own id from the description, not its position in the vector, which is
    // what the parameter holds.
    static std::string objectWhere(const SceneDescription& scene, std::size_t object) {
        const ObjectDescription& description = scene.objects[object];
        return "object " + std::to_string(description.id) + " " + quotedJson(description.name);
    }

    void fault(const SceneDescription& scene, const std::string& what) {
        faults_.push_back(scene.fileName + ": " + what);
    }

    void fault(const SceneDescription& scene, std::size_t object, const std::string& what) {
        fault(scene, objectWhere(scene, object) + ": " + what);
    }

    // Looks at inactive objects too; what counts is that the scene contains the component.
    static bool holds(const SceneDescription& scene, std::string_view className) {
        for (const ObjectDescription& object : scene.objects)
            for (const ComponentDescription& component : object.components)
                if (component.componentClass->is(className)) return true;
        return false;
    }

    // An object shows only if it and all its ancestors are active: an active button under an
    // inactive panel gives false. The walk ends at an object without a parent, so parent links
    // must not form a circle.
    static bool activeAtStart(const SceneDescription& scene, std::size_t object) {
        for (ObjectSlot at = object; at; at = scene.objects[*at].parent)
            if (!scene.objects[*at].active) return false;
        return true;
    }

    /// Calls `visit(object, component)` for every component that is a `className`.
    template <class Visit>
    static void forEach(const SceneDescription& scene, std::string_view className, Visit visit) {
        // Visits in description order. An object with two matching components is visited twice,
        // and a return inside the visitor ends only that one visit.
        for (std::size_t o = 0; o < scene.objects.size(); ++o)
            for (const ComponentDescription& component : scene.objects[o].components)
                if (component.componentClass->is(className)) visit(o, component);
    }

    /// The objects a reference field points at; nothing when it is unset (or has an unset entry).
    static std::optional<std::vector<std::size_t>> pointedAt(const FieldValue* value) {
        // One unset entry voids a whole list: slots 3 and unset give nothing, not just object 3.
        // Callers that report entry by entry must read the list themselves, as checkTemplates
        // does.
        if (!value) return std::nullopt;
        if (const auto* slot = std::get_if<ObjectSlot>(value))
            return *slot ? std::optional(std::vector<std::size_t>{**slot}) : std::nullopt;
        // A reference to a component is reduced to the object that carries it.
        if (const auto* slot = std::get_if<std::optional<ComponentSlot>>(value))
            return *slot ? std::optional(std::vector<std::size_t>{(*slot)->object}) : std::nullopt;
        if (const auto* slots = std::get_if<std::vector<ObjectSlot>>(value)) {
            std::vector<std::size_t> objects;
            for (const ObjectSlot& slot : *slots) {
                if (!slot) return std::nullopt;
                objects.push_back(*slot);
            }
            return objects.empty() ? std::nullopt : std::optional(objects);
        }
        // A value of any other kind, such as a number or a string, is treated like an unset
        // reference.
        return std::nullopt;
    }

    // These kinds match the three list types that listLength can count. A kind added here alone
    // would be measured as 0 entries there.
    static bool isList(FieldKind kind) {
        return kind == FieldKind::StringList || kind == FieldKind::ObjectRefList ||
               kind == FieldKind::ClickBindings;
    }

    /// The entries of a list field as authored; a field left out holds none.
    static std::size_t listLength(const FieldValue* value) {
        if (!value) return 0;
        if (const auto* strings = std::get_if<std::vector<std::string>>(value)) return strings->size();
        if (const auto* slots = std::get_if<std::vector<ObjectSlot>>(value)) return slots->size();
        if (const auto* bindings = std::get_if<std::vector<BindingDescription>>(value))
            return bindings->size();
        return 0;
    }

    // ---------------------------------------------------------------- one scene

    void checkScene(std::size_t index) {
        const SceneDescription& scene = *scenes_[index].description;
        checkNamedObjects(index);
        checkNamedChildren(scene);
        checkTemplates(scene);
        checkListLengths(scene);
        checkHidden(scene);
        checkValueChildren(scene);
        checkAssets(scene);
        checkNamedTargets(scene);
        checkBoundClicks(scene);
        // Without the list, the index is only an alphabetical position, and adding a step to it
        // would mean nothing.
        if (listed_) checkNavigation(scene, static_cast<int>(index));
    }

    void checkNamedObjects(std::size_t index) {
        const SceneDescription& scene = *scenes_[index].description;
        for (const auto& rule : rules_.namedObjects) {
            // A scene without the user never performs the lookup, so the named object may be
            // missing there.
            if (!holds(scene, rule.user)) continue;
            bool found = false, hidden = false;
            for (std::size_t o = 0; o < scene.objects.size(); ++o) {
                // Names need not be unique. One active object is enough, even when others of the
                // same name are hidden.
                if (scene.objects[o].name != rule.object) continue;
                (activeAtStart(scene, o) ? found : hidden) = true;
            }
            // Only when this scene has no active match is an object carried over from another
            // scene considered.
            if (!found && listed_) found = persistsFromEarlier(index, rule.object);
            if (found) continue;
            // Picks the most useful reason. A hidden object in this scene comes first; failing
            // that, an object of that name in a scene sure to come before is mentioned, as it may
            // only lack the persistent flag.
            std::string why = ", but the scene has none";
            if (hidden)
                why = ", but it starts hidden (a lookup by name finds active objects only)";
            else if (const auto earlier = listed_ ? namedInEarlier(index, rule.object) : std::nullopt)
                why += " (the one in " + *earlier + " is not persistent)";
            fault(scene, rule.user + " looks up an object named " + quotedJson(rule.object) + why);
        }
    }

    /// Only a scene that every way from the opening scene passes through is sure to have been loaded.
    bool persistsFromEarlier(std::size_t index, const std::string& name) const {
        // Runs over all scenes, not just those with a lower index: what makes a scene earlier is
        // the way a player takes, which alwaysBefore decides.
        for (std::size_t earlier = 0; earlier < scenes_.size(); ++earlier) {
            const auto& description = scenes_[earlier].description;
            if (!description || !alwaysBefore(earlier, index)) continue;
            for (std::size_t o = 0; o < description->objects.size(); ++o) {
                const ObjectDescription& object = description->objects[o];
                // Being persistent is not enough: the object must also start active in its own
                // scene.
                if (object.name == name && object.persistent && activeAtStart(*description, o)) return true;
            }
        }
        return false;
    }

    /// The file of an earlier scene holding an object of that name, persistent or not.
    std::optional<std::string> namedInEarlier(std::size_t index, const std::string& name) const {
        // Stops at the first match in list order, since one file name is enough for the message.
        for (std::size_t earlier = 0; earlier < scenes_.size(); ++earlier)
            if (const auto& description = scenes_[earlier].description;
                description && alwaysBefore(earlier, index))
                for (const ObjectDescription& object : description->objects)
                    if (object.name == name) return description->fileName;
        return std::nullopt;
    }

    void checkNamedChildren(const SceneDescription& scene) {
        for (const auto& rule : rules_.namedChildren)
            forEach(scene, rule.user, [&](std::size_t object, const ComponentDescription&) {
                // Only direct children count, not grandchildren, and a hidden child is accepted.
                // The return leaves the lambda, so the fault below is reached only when no child
                // matched.
                for (const ObjectDescription& candidate : scene.objects)
                    if (candidate.parent == object && candidate.name == rule.child) return;
                fault(scene, object,
                      rule.user + " looks up its child " + quotedJson(rule.child) + ", but it has none");
            });
    }

    void checkTemplates(const SceneDescription& scene) {
        for (const auto& rule : rules_.templateTags)
            forEach(scene, rule.user, [&](std::size_t object, const ComponentDescription& component) {
                const std::string field = "field " + quotedJson(rule.field);
                const std::string expected =
                    "a template" + (rule.tag.empty() ? std::string() : " tagged " + quotedJson(rule.tag)) +
                    " is expected";
                const FieldValue* value = component.value(rule.field);
                // A filled list is handled entry by entry so that each fault can name its
                // position: with slots 4 and unset, object 4 is checked as entry 0 and entry 1 is
                // reported as not set.
                if (const auto* list = value ? std::get_if<std::vector<ObjectSlot>>(value) : nullptr;
                    list && !list->empty()) {
                    for (std::size_t i = 0; i < list->size(); ++i) {
                        const std::string entry = field + " entry " + std::to_string(i);
                        if (const ObjectSlot& target = (*list)[i])
                            checkTemplate(scene, object, entry, rule, *target);
                        else
                            fault(scene, object, entry + " is not set; " + expected);
                    }
                    return;
                }
                // What arrives here is a single reference, an unset field or an empty list; the
                // last two both come out as not set.
                const auto targets = pointedAt(value);
                if (!targets) return fault(scene, object, field + " is not set; " + expected);
                for (std::size_t target : *targets)
                    checkTemplate(scene, object, field, rule, target);
            });
    }

    void checkTemplate(const SceneDescription& scene, std::size_t object, const std::string& what,
                       const CheckRules::TemplateTag& rule, std::size_t target) {
        const ObjectDescription& copied = scene.objects[target];
        // An empty tag in the rule accepts any tag. The tag and the carried component are judged
        // separately, so one target can give two faults.
        if (!rule.tag.empty() && copied.tag != rule.tag)
            fault(scene, object,
                  what + " points at " + objectWhere(scene, target) + ", tagged " + quotedJson(copied.tag) +
                      ", not " + quotedJson(rule.tag));
        // An empty class name asks for nothing; otherwise one matching component on the object
        // itself is enough, and its children are not searched.
        const bool carries = rule.carries.empty() ||
                             std::any_of(copied.components.begin(), copied.components.end(),
                                         [&](const auto& c) { return c.componentClass->is(rule.carries); });
        if (!carries)
            fault(scene, object,
                  what + " points at " + objectWhere(scene, target) + ", which carries no " + rule.carries);
    }

    void checkListLengths(const SceneDescription& scene) {
        for (const auto& rule : rules_.listLengths)
            forEach(scene, rule.user, [&](std::size_t object, const ComponentDescription& component) {
                // The field is looked up in the component's own class, not in the class the rule
                // names.
                const FieldInfo* field = component.componentClass->field(rule.field);
                if (!field || !isList(field->kind)) return;  // reported with the rules
                // A field left out counts as 0, so a rule of 3 entries reports "has 0 entries, not
                // 3".
                const std::size_t count = listLength(component.value(rule.field));
                if (count != rule.entries)
                    fault(scene, object,
                          "field " + quotedJson(rule.field) + " has " + std::to_string(count) +
                              " entries, not " + std::to_string(rule.entries));
            });
    }

    void checkHidden(const SceneDescription& scene) {
        for (const auto& rule : rules_.hiddenAtStart)
            forEach(scene, rule.user, [&](std::size_t object, const ComponentDescription& component) {
                const auto targets = pointedAt(component.value(rule.field));
                // Nothing set means nothing that could be shown too early, so this is not a fault
                // here.
                if (!targets) return;
                // Tests the target's own flag and not activeAtStart: a target that is out of sight
                // only because its parent is inactive is still reported, since it would appear
                // along with the parent.
                for (std::size_t target : *targets)
                    if (scene.objects[target].active)
                        fault(scene, object,
                              "field " + quotedJson(rule.field) + " points at " + objectWhere(scene, target) +
                                  ", which starts shown; it must start hidden");
            });
    }

    void checkValueChildren(const SceneDescription& scene) {
        for (const auto& rule : rules_.valueChildren)
            forEach(scene, rule.user, [&](std::size_t object, const ComponentDescription& component) {
                const FieldValue* value = component.value(rule.field);
                // A missing value, or one that is not an integer, is taken as 0, so the prefix
                // "Price" then asks for a child named "Price0".
                const int number = value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : 0;
                const std::string wanted = rule.prefix + std::to_string(number);
                // Several objects may bear the parent's name. Inactive ones are passed over, and
                // it is enough that one of the others has the child; whether the child itself is
                // active does not matter.
                for (std::size_t p = 0; p < scene.objects.size(); ++p) {
                    if (scene.objects[p].name != rule.parent || !activeAtStart(scene, p)) continue;
                    for (const ObjectDescription& child : scene.objects)
                        if (child.parent == p && child.name == wanted) return;
                }
                fault(scene, object,
                      rule.user + " shows its amount on a child " + quotedJson(wanted) + " of " +
                          quotedJson(rule.parent) + ", but there is none");
            });
    }

    void checkAssetName(const SceneDescription& scene, std::size_t object, const std::string& what,
                        const std::string& kind, const std::string& name) {
        // Noted before any test, so that a name counts as used whether or not it is known.
        // checkManifest relies on this to tell leftovers.
        used_[kind].insert(name);
        const auto known = assets_.find(kind);
        // An empty name means that no asset was chosen. A kind without an entry in the table has
        // nothing to compare with and passes.
        if (name.empty() || known == assets_.end() || known->second.count(name)) return;
        fault(scene, object, what + " names the unknown " + singular(kind) + " " + quotedJson(name));
    }

    void checkAssets(const SceneDescription& scene) {
        for (const auto& rule : rules_.assetFields)
            forEach(scene, rule.className, [&](std::size_t object, const ComponentDescription& component) {
                // get_if accepts a null pointer and returns null, so a field left out is skipped
                // without a test of its own.
                if (const auto* name = std::get_if<std::string>(component.value(rule.field)))
                    checkAssetName(scene, object, "field " + quotedJson(rule.field), rule.kind, *name);
            });
        // Pictures named by materials belong to no object, so they are noted here and not through
        // checkAssetName.
        for (const Material& material : scene.materials)
            if (!material.picture.empty()) used_["pictures"].insert(material.picture);
        // The count test must come before the subscript, which would create an empty set of
        // pictures and thereby turn on the check for a kind that has none declared.
        for (const Material& material : scene.materials)
            if (!material.picture.empty() && assets_.count("pictures") &&
                !assets_["pictures"].count(material.picture))
                fault(scene, "material " + quotedJson(material.name) + " names the unknown picture " +
                                 quotedJson(material.picture));
        for (const auto& rule : rules_.materialArrays)
            forEach(scene, rule.className, [&](std::size_t object, const ComponentDescription& component) {
                const auto* names = std::get_if<std::vector<std::string>>(component.value(rule.field));
                const std::size_t count = names ? names->size() : 0;
                const std::string what = "field " + quotedJson(rule.field);
                if (count != rule.size)
                    fault(scene, object,
                          what + " has " + std::to_string(count) + " entries, not " +
                              std::to_string(rule.size) + " (one per skin)");
                // The entries are checked even when their number is wrong, so both sorts of fault
                // show in one run.
                for (std::size_t i = 0; i < count; ++i)
                    checkAssetName(scene, object, what + " entry " + std::to_string(i), "materials",
                                   (*names)[i]);
            });
    }

    void checkNamedTargets(const SceneDescription& scene) {
        for (const auto& rule : rules_.namedTargets)
            forEach(scene, rule.user, [&](std::size_t object, const ComponentDescription& component) {
                const std::string what = "field " + quotedJson(rule.field);
                const auto targets = pointedAt(component.value(rule.field));
                // A list with a single unset entry also ends here, because pointedAt then gives
                // nothing.
                if (!targets)
                    return fault(
                        scene, object,
                        what + " is not set; the object " + quotedJson(rule.object) + " is expected");
                for (std::size_t target : *targets)
                    if (scene.objects[target].name != rule.object)
                        fault(scene, object,
                              what + " points at " + objectWhere(scene, target) + ", not at " +
                                  quotedJson(rule.object));
            });
    }

    /// Every click binding of an object's components, with the scene-wide index of the component it calls.
    template <class Visit>
    static void forEachBinding(const SceneDescription& scene, std::size_t object, Visit visit) {
        // Looks at every field that holds bindings, whatever its name, on all components of the
        // object.
        for (const ComponentDescription& component : scene.objects[object].components)
            for (const FieldDescription& field : component.fields)
                if (const auto* list = std::get_if<std::vector<BindingDescription>>(&field.value))
                    for (const BindingDescription& binding : *list)
                        visit(binding);
    }

    void checkBoundClicks(const SceneDescription& scene) {
        for (const auto& rule : rules_.boundClicks)
            forEach(scene, rule.user, [&](std::size_t object, const ComponentDescription& component) {
                const auto targets = pointedAt(component.value(rule.field));
                if (!targets) return;  // an unset field is another rule's to report
                for (std::size_t target : *targets) {
                    // One matching binding among all those on the target is enough; further
                    // bindings are allowed.
                    bool bound = false;
                    forEachBinding(scene, target, [&](const BindingDescription& binding) {
                        // Null when the binding's argument is not an integer; such a binding can
                        // never satisfy the rule, even if its operation matches.
                        const int* argument = std::get_if<int>(&binding.argument);
                        // Keeping the earlier result stops a later binding from undoing a match.
                        // The test for a component stands before its dereference, and the order of
                        // the conditions must keep it there.
                        bound =
                            bound ||
                            (binding.component && binding.operation == rule.operation && argument &&
                             *argument == rule.argument &&
                             scene.objects[binding.object].components[*binding.component].componentClass->is(
                                 rule.className));
                    });
                    if (!bound)
                        fault(scene, object,
                              "field " + quotedJson(rule.field) + " points at " + objectWhere(scene, target) +
                                  ", whose click does not call " + rule.className + "." + rule.operation +
                                  "(" + std::to_string(rule.argument) + ")");
                }
            });
    }

    // Walks the fields itself and not through forEachBinding, because its message needs the
    // field's name and the entry's position.
    void checkNavigation(const SceneDescription& scene, int index) {
        for (std::size_t o = 0; o < scene.objects.size(); ++o)
            for (const ComponentDescription& component : scene.objects[o].components)
                for (const FieldDescription& field : component.fields)
                    if (const auto* list = std::get_if<std::vector<BindingDescription>>(&field.value))
                        for (std::size_t b = 0; b < list->size(); ++b)
                            checkBinding(
                                scene, index, o,
                                "field " + quotedJson(field.info->name) + " entry " + std::to_string(b),
                                (*list)[b]);
    }

    void checkBinding(const SceneDescription& scene, int index, std::size_t object, const std::string& what,
                      const BindingDescription& binding) {
        // A binding without a component has no class to compare with the navigation rules.
        if (!binding.component) return;
        const ComponentClass& target =
            *scene.objects[binding.object].components[*binding.component].componentClass;
        for (const auto& rule : rules_.navigation) {
            if (!target.is(rule.className) || binding.operation != rule.operation) continue;
            // With 3 scenes, a step of 1 from scene 2 lands on 3, and a step of -1 from scene 0 on
            // -1; both lie outside 0 to 2 and are reported.
            const int lands = index + rule.step;
            if (lands >= 0 && lands < static_cast<int>(scenes_.size())) continue;
            fault(scene, object,
                  what + ": " + rule.className + "." + rule.operation + " loads scene " +
                      std::to_string(lands) + ", but the list holds scenes 0 to " +
                      std::to_string(scenes_.size() - 1));
        }
    }

    // ---------------------------------------------------------------- across scenes

    /// The scenes each scene's navigation controls load (only those inside the list).
    void findWays() {
        // Gives every scene a list, so that ways_ can be indexed by build index even for a scene
        // that was not read; nothing leads on from such a scene.
        ways_.assign(scenes_.size(), {});
        for (std::size_t i = 0; i < scenes_.size(); ++i) {
            const auto& scene = scenes_[i].description;
            if (!scene) continue;
            // Bindings on inactive objects count as well, since a hidden panel may be shown during
            // play.
            for (std::size_t o = 0; o < scene->objects.size(); ++o)
                forEachBinding(*scene, o, [&](const BindingDescription& binding) {
                    if (!binding.component) return;
                    const ComponentClass& target =
                        *scene->objects[binding.object].components[*binding.component].componentClass;
                    for (const auto& rule : rules_.navigation) {
                        // Signed, so that a step back from scene 0 gives -1 and fails the range
                        // test, where an unsigned index would wrap round to a huge number.
                        const long lands = static_cast<long>(i) + rule.step;
                        if (target.is(rule.className) && binding.operation == rule.operation && lands >= 0 &&
                            lands < static_cast<long>(scenes_.size()))
                            ways_[i].push_back(static_cast<std::size_t>(lands));
                    }
                });
        }
    }

    /// The scenes a player reaches from the opening scene without entering any scene `avoided` marks.
    std::vector<bool> reachable(const std::vector<bool>& avoided) const {
        std::vector<bool> reached(scenes_.size(), false);
        const auto opening = static_cast<std::size_t>(opening_);
        // If the opening scene is itself avoided, the player cannot even start, so nothing is
        // reached.
        if (opening >= scenes_.size() || avoided[opening]) return reached;
        std::vector<std::size_t> next{opening};
        reached[opening] = true;
        while (!next.empty()) {
            const std::size_t at = next.back();
            next.pop_back();
            // A scene is marked when it is put on the stack, so it goes on only once and the walk
            // ends even when two scenes lead to each other.
            for (std::size_t to : ways_[at])
                if (!reached[to] && !avoided[to]) {
                    reached[to] = true;
                    next.push_back(to);
                }
        }
        return reached;
    }

    /// True when every way from the opening scene to `index` passes through `through` first.
    bool alwaysBefore(std::size_t through, std::size_t index) const {
        // Decided by removal: take `through` out and see whether `index` can still be reached.
        // With ways 0 to 1 and 1 to 2, avoiding 1 leaves only 0, so 1 is always before 2. Add a
        // way from 0 to 2 and it no longer is. A scene that nothing leads to has, by this test,
        // all others before it.
        if (!listed_ || through == index) return false;
        std::vector<bool> avoided(scenes_.size(), false);
        avoided[through] = true;
        return !reachable(avoided)[index];
    }

    void checkReachable() {
        const std::vector<bool> reached = reachable(std::vector<bool>(scenes_.size(), false));
        // Safe to index only because this runs with a readable list, and parseSceneList refuses an
        // empty one and an opening that is not listed.
        const std::string opening = scenes_[static_cast<std::size_t>(opening_)].name;
        // A scene that could not be read has already been reported, so it is passed over here.
        for (std::size_t i = 0; i < scenes_.size(); ++i)
            if (!reached[i] && scenes_[i].description)
                fault(*scenes_[i].description, "no way leads here (scene " + std::to_string(i) +
                                                   ") from the opening scene " + quotedJson(opening));
    }

    void checkMusic() {
        // An empty class name turns the whole music check off.
        if (rules_.musicClass.empty()) return;
        std::vector<bool> music(scenes_.size(), false);
        // Serves the messages only: it names the first scene in list order that holds the music,
        // while the verdict comes from the walk below.
        std::optional<std::size_t> first;
        for (std::size_t i = 0; i < scenes_.size(); ++i)
            if (scenes_[i].description && holds(*scenes_[i].description, rules_.musicClass)) {
                music[i] = true;
                if (!first) first = i;
            }
        // Walking around all music scenes leaves those a player can enter with no music yet. With
        // ways 0 to 1 to 2 and music in 1, only 0 remains, so a play scene 2 passes; with music in
        // 2, a play scene 1 is reported. A play scene that holds the music itself is avoided and
        // so passes.
        const std::vector<bool> withoutMusic = reachable(music);
        for (std::size_t i = 0; i < scenes_.size(); ++i) {
            const auto& scene = scenes_[i].description;
            if (!scene || !isPlayScene(*scene)) continue;
            if (!first)
                fault(*scene,
                      "a play scene, but no scene creates the music object (a " + rules_.musicClass + ")");
            else if (withoutMusic[i])
                fault(*scene, "a play scene (scene " + std::to_string(i) +
                                  ") that a player reaches before the music object (a " + rules_.musicClass +
                                  ") is created in " + scenes_[*first].description->fileName + " (scene " +
                                  std::to_string(*first) + ")");
        }
    }

    /// The manifest says what every named sound and picture is: those the code names must be in it too,
    /// and one that nothing names is a leftover.
    void checkManifest() {
        if (!manifest_.given) return;
        for (const auto& use : rules_.codeAssets) {
            // Noted as used first, so that a sound named only by the code is not reported as a
            // leftover below.
            used_[use.kind].insert(use.name);
            const auto known = assets_.find(use.kind);
            if (known != assets_.end() && !known->second.count(use.name))
                faults_.push_back(std::string(kAssetManifestFile) + ": " + use.user + " names the " +
                                  singular(use.kind) + " " + quotedJson(use.name) +
                                  ", which is not declared");
        }
        // Meaningful only after all scenes have been checked, since they fill used_ as they go.
        const auto unused = [&](const std::string& kind, const std::string& name) {
            if (!used_[kind].count(name))
                faults_.push_back(std::string(kAssetManifestFile) + ": " + singular(kind) + " " +
                                  quotedJson(name) + " is declared, but no scene and no code names it");
        };
        for (const auto& [name, sound] : manifest_.sounds)
            unused("sounds", name);
        for (const auto& [name, picture] : manifest_.pictures)
            unused("pictures", name);
    }

    bool isPlayScene(const SceneDescription& scene) const {
        // With no play classes in the rules this is false for every scene, so no scene is then
        // held to the music rule.
        return std::any_of(rules_.playClasses.begin(), rules_.playClasses.end(),
                           [&](const std::string& className) { return holds(scene, className); });
    }

    std::filesystem::path contentDir_;
    const CheckRules& rules_;
    // With a readable list, the position here is the build index that ways_ and opening_ refer to.
    std::vector<Scene> scenes_;
    // Filled only to find names declared differently by two scenes; the checks read the
    // descriptions in scenes_.
    Content content_;
    bool listed_ = false;
    int opening_ = 0;
    // For each scene, the indexes its bindings lead to. An index may occur twice when two controls
    // load the same scene, which the walk tolerates.
    std::vector<std::vector<std::size_t>> ways_;
    AssetNames assets_;
    /// The sounds, pictures and materials the scenes and the code name.
    AssetNames used_;
    // Default until a manifest has been read; its given flag decides whether checkManifest does
    // anything.
    AssetManifest manifest_;
    std::vector<std::string> faults_;
};

}  // namespace

// An empty result means that no rule was found broken. The rules are needed only during the call,
// as the returned lines are strings of their own.
std::vector<std::string> checkContent(const std::filesystem::path& contentDir, const CheckRules& rules) {
    return Checker(contentDir, rules).run();
}

}  // namespace dash
