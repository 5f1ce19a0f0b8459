#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace dash {

/// What a game assumes of its scenes beyond what one file can say, as tables of class and field
/// names. The game builds these; the checker knows no game class, and a rule naming a class or
/// field that is not registered is a fault of its own, never a rule that quietly checks nothing.
struct CheckRules {
    /// A scene holding a `user` component must hold an active object named `object`, or keep a
    /// persistent one from an earlier scene.
    struct NamedObject {
        std::string user;
        std::string object;
    };
    /// The object carrying a `user` component must have a direct child named `child`.
    struct NamedChild {
        std::string user;
        std::string child;
    };
    /// The object that `user`.`field` points at must be tagged `tag` (when given) and carry a `carries`
    /// (when given); for a list field, every entry must.
    struct TemplateTag {
        std::string user;
        std::string field;
        std::string tag;
        std::string carries;
    };
    /// For every `user` component of a scene, the active object named `parent` has a direct child named
    /// `prefix` followed by the whole number `user`.`field` holds (an amount label per money value).
    struct ValueChild {
        std::string user;
        std::string field;
        std::string parent;
        std::string prefix;
    };
    /// A click on `className`.`operation` loads the scene `step` places away in the list.
    struct Navigation {
        std::string className;
        std::string operation;
        int step = 0;
    };
    /// The object that `user`.`field` points at must start hidden.
    struct HiddenAtStart {
        std::string user;
        std::string field;
    };
    /// `className`.`field` (a string) names an asset of `kind`: "sounds", "pictures" or "materials".
    struct AssetField {
        std::string className;
        std::string field;
        std::string kind;
    };
    /// `className`.`field` (a string list) holds `size` materials, each a known one.
    struct MaterialArray {
        std::string className;
        std::string field;
        std::size_t size = 0;
    };
    /// `user`.`field` (a list) must hold exactly `entries` entries.
    struct ListLength {
        std::string user;
        std::string field;
        std::size_t entries = 0;
    };
    /// An asset the code names itself (a sound it plays, a picture it shows): `kind` as for AssetField,
    /// `user` the class (or part of the engine) that names it. The manifest must declare it.
    struct CodeAsset {
        std::string kind;
        std::string name;
        std::string user;
    };
    /// `user`.`field` must be set and point at an object named `object`.
    struct NamedTarget {
        std::string user;
        std::string field;
        std::string object;
    };
    /// A click on the object that `user`.`field` points at must call `className`.`operation` with
    /// the whole number `argument`.
    struct BoundClick {
        std::string user;
        std::string field;
        std::string className;
        std::string operation;
        int argument = 0;
    };

    std::vector<NamedObject> namedObjects;
    std::vector<NamedChild> namedChildren;
    std::vector<TemplateTag> templateTags;
    std::vector<ListLength> listLengths;
    std::vector<ValueChild> valueChildren;
    std::vector<Navigation> navigation;
    std::vector<HiddenAtStart> hiddenAtStart;
    std::vector<AssetField> assetFields;
    std::vector<CodeAsset> codeAssets;
    std::vector<MaterialArray> materialArrays;
    std::vector<NamedTarget> namedTargets;
    std::vector<BoundClick> boundClicks;
    /// A scene holding any of these is a play scene.
    std::vector<std::string> playClasses;
    /// The class of the music object, which must be created in a scene that every way from the
    /// opening scene to a play scene passes through.
    std::string musicClass;
};

/// Checks `contentDir` (scenes/list.json, every scene file, assets.json when present) against
/// `rules`: one line per fault, none when the content is sound. With a manifest, every sound and picture
/// that a scene or the code names is declared in it, every one it declares is named somewhere, and every
/// file it gives is there. With a readable list, the ways
/// between scenes are the navigation controls: every scene must be reachable from the opening one,
/// and what a scene expects from an earlier one must come from a scene on every way to it.
std::vector<std::string> checkContent(const std::filesystem::path& contentDir, const CheckRules& rules);

}  // namespace dash
