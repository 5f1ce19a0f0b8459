#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Value.h"

namespace dash {

class Component;

/// What a scene author can set: the kinds of field a component declares.
enum class FieldKind {
    Float,
    Int,
    Bool,
    String,
    Vec3,
    Colour,
    ObjectRef,
    ComponentRef,
    StringList,
    ObjectRefList,
    ClickBindings,
};

/// The values a number field takes, both ends included; a scene holding another is refused.
struct FieldRange {
    double least;
    double most;
    bool holds(double value) const { return value >= least && value <= most; }
};

/// One scene-authored field of a component class, reachable by name.
struct FieldInfo {
    std::string name;
    FieldKind kind;
    /// For number fields with stated limits: the values they take.
    std::optional<FieldRange> range;
    /// For component references: the class the target must be.
    std::string refClass;
    /// The field inside a component of this class.
    std::function<void*(Component&)> address;
};

/// One public operation that a button or an animation event may call.
struct OperationInfo {
    std::string name;
    ArgumentKind argument;
    std::function<void(Component&, const Argument&)> call;
};

/// Everything the engine knows about a component class: its name, how to make and copy one,
/// and its declared fields and operations (loaders, checkers and copies all read this one list).
struct ComponentClass {
    std::string name;
    const std::type_info* type = nullptr;
    bool isBehaviour = false;
    /// A behaviour with a fixed-step hook of its own: only such behaviours are walked at each step.
    bool takesFixedSteps = false;
    /// A behaviour with a frame hook, or a late frame hook, of its own: only such behaviours are walked
    /// at that hook.
    bool takesFrames = false;
    bool takesLateFrames = false;
    /// UI components make an object's activation visible in the trace.
    bool isUi = false;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view operationName) const;
    /// True when a component of this class may stand where `wanted` is asked for.
    bool is(std::string_view wanted) const;
    /// Names of this class and the engine classes it derives from, most derived first.
    std::vector<std::string> lineage;
};

namespace detail {
/// The registered class of exactly `type` when no other registered class derives from it, else
/// nullptr: a component is then a `type` exactly when its class record is this one.
const ComponentClass* soleClassOf(const std::type_info& type);
}  // namespace detail

/// Every component class linked into the program, by name.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    void add(ComponentClass componentClass);
    const ComponentClass* find(std::string_view name) const;
    const ComponentClass* find(const std::type_info& type) const;
    const std::vector<std::unique_ptr<ComponentClass>>& all() const { return classes_; }

private:
    std::vector<std::unique_ptr<ComponentClass>> classes_;
};

}  // namespace dash
