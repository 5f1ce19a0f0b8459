#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Colour.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Value.h"
#include "engine/look/AnimationClip.h"
#include "engine/look/Material.h"

namespace dash {

/// The number a scene file gives an object; references name objects by it.
using ObjectId = std::int64_t;

/// An object of the same scene, by its place in SceneDescription::objects; empty when unset.
using ObjectSlot = std::optional<std::size_t>;

/// A component of the same scene: its object's place and its place on that object.
struct ComponentSlot {
    std::size_t object = 0;
    std::size_t component = 0;
};

/// One click binding, its target already resolved.
struct BindingDescription {
    std::size_t object = 0;
    /// Empty for an object binding ("SetActive").
    std::optional<std::size_t> component;
    std::string operation;
    Argument argument;
};

/// A field's value; the alternative's index is the field's FieldKind.
using FieldValue =
    std::variant<float, int, bool, std::string, glm::vec3, Colour, ObjectSlot, std::optional<ComponentSlot>,
                 std::vector<std::string>, std::vector<ObjectSlot>, std::vector<BindingDescription>>;

/// One field set by the scene author.
struct FieldDescription {
    const FieldInfo* info = nullptr;
    FieldValue value;
};

/// One component as the file gives it.
struct ComponentDescription {
    const ComponentClass* componentClass = nullptr;
    bool enabled = true;
    std::vector<FieldDescription> fields;

    /// The authored value of a field, or nullptr when the file leaves it at its default.
    const FieldValue* value(std::string_view fieldName) const {
        for (const FieldDescription& field : fields)
            if (field.info->name == fieldName) return &field.value;
        return nullptr;
    }
};

/// One object as the file gives it; the transform is local to the parent.
struct ObjectDescription {
    ObjectId id = 0;
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    ObjectSlot parent;
    glm::vec3 position{0.f};
    /// Euler angles in degrees.
    glm::vec3 rotation{0.f};
    glm::vec3 scale{1.f};
    bool persistent = false;
    std::vector<ComponentDescription> components;
};

/// A whole scene file, parsed and checked: every reference resolves, nothing is built yet.
struct SceneDescription {
    std::string name;
    /// The file it came from, for messages.
    std::string fileName;
    std::vector<Material> materials;
    /// Animation clips the scene declares; like materials they belong to the whole game.
    std::vector<AnimationClip> animations;
    std::vector<ObjectDescription> objects;
};

}  // namespace dash
