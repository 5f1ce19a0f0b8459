/*
 * Builds a class record for each component type at compile-time cost and files it with the
 * registry, so that data can create, copy, fill and call components knowing only names. The
 * macro's static member runs registerComponent, which records the type's traits and factories and
 * then lets the type's own describe list fields and operations through Fields. Each entry wraps a
 * member pointer in a function that takes a plain Component, and a kind stored beside it tells
 * what the untyped address or argument holds.
 */
#pragma once

#include <array>
#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Colour.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Ref.h"

namespace dash {

// Declared only: kindOf compares the type of a vector of these and needs no definition for that.
struct ClickBinding;

namespace detail {
template <class>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};

// References and const are stripped first, so an operation taking const std::string& counts as
// String.
template <class A>
ArgumentKind argumentKind() {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<Plain, int>)
        return ArgumentKind::Int;
    else if constexpr (std::is_same_v<Plain, float>)
        return ArgumentKind::Float;
    else if constexpr (std::is_same_v<Plain, bool>)
        return ArgumentKind::Bool;
    else {
        static_assert(std::is_same_v<Plain, std::string>, "operations take int, float, bool or string");
        return ArgumentKind::String;
    }
}

template <class A>
std::remove_cvref_t<A> argumentAs(const Argument& argument) {
    using Plain = std::remove_cvref_t<A>;
    // An argument holding another type is not converted: an operation taking int that is handed a
    // float receives 0, one taking a string an empty one.
    if (const Plain* value = std::get_if<Plain>(&argument)) return *value;
    return Plain{};
}
}  // namespace detail

/// Declares the scene-authored fields and the bindable operations of class T, once.
template <class T>
class Fields {
public:
    // Entries are written straight into the caller's record, which must outlive this object.
    explicit Fields(ComponentClass& target) : target_(target) {}

    // C is deduced apart from T because a pointer to an inherited member has the base's type:
    // &T::speed declared in a base B is an M B::*, and is accepted as long as B is a base of T.
    template <class M, class C>
    requires std::is_base_of_v<C, T> Fields& operator()(std::string name, M C::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.kind = kindOf<M>();
        if constexpr (detail::IsRef<M>::value)
            info.refClass = std::string(detail::IsRef<M>::Target::kClassName);
        // The casts are unchecked, so the component passed in must really be a T; the caller reads
        // the returned address by the field's kind.
        info.address = [member](Component& component) -> void* {
            return &(static_cast<C&>(static_cast<T&>(component)).*member);
        };
        target_.fields.push_back(std::move(info));
        return *this;
    }

    /// Declares a number field that takes only the values of `range`; scene files holding another are
    /// refused where they are read (the game's load and the checker alike).
    template <class M, class C>
    requires(std::is_base_of_v<C, T> && (std::is_same_v<M, float> || std::is_same_v<M, int>)) Fields&
    operator()(std::string name, M C::*member, FieldRange range) {
        (*this)(std::move(name), member);
        // The call above has just appended this field, so the last entry is the one to limit.
        target_.fields.back().range = range;
        return *this;
    }

    /// Declares element `index` of an array member as a field of its own, for classes that hold a
    /// table of like references named from data (one field per row).
    template <class M, std::size_t N, class C>
    requires std::is_base_of_v<C, T> Fields& operator()(std::string name, std::array<M, N> C::*member,
                                                        std::size_t index) {
        DASH_ASSERT(index < N, "array field index out of range: declare only the rows the array holds");
        FieldInfo info;
        info.name = std::move(name);
        info.kind = kindOf<M>();
        if constexpr (detail::IsRef<M>::value)
            info.refClass = std::string(detail::IsRef<M>::Target::kClassName);
        // The index is captured with the member, so each declared row has its own address
        // function: index 2 always yields the third element.
        info.address = [member, index](Component& component) -> void* {
            return &(static_cast<C&>(static_cast<T&>(component)).*member)[index];
        };
        target_.fields.push_back(std::move(info));
        return *this;
    }

    Fields& op(std::string name, void (T::*operation)()) {
        // The argument is accepted and ignored, so operations with and without one share a single
        // call signature.
        target_.operations.push_back(
            {std::move(name), ArgumentKind::None,
             [operation](Component& c, const Argument&) { (static_cast<T&>(c).*operation)(); }});
        return *this;
    }

    // A is deduced from the method's own parameter; a type outside the supported four stops the
    // build in argumentKind.
    template <class A>
    Fields& op(std::string name, void (T::*operation)(A)) {
        target_.operations.push_back(
            {std::move(name), detail::argumentKind<A>(), [operation](Component& c, const Argument& argument) {
                 (static_cast<T&>(c).*operation)(detail::argumentAs<A>(argument));
             }});
        return *this;
    }

private:
    template <class M>
    static constexpr FieldKind kindOf();

    ComponentClass& target_;
};

// The failing assertion depends on M, so it fires only when a field of an unsupported type is
// declared, not whenever the header is read.
template <class T>
template <class M>
constexpr FieldKind Fields<T>::kindOf() {
    if constexpr (std::is_same_v<M, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<M, int>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<M, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<M, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<M, glm::vec3>)
        return FieldKind::Vec3;
    else if constexpr (std::is_same_v<M, Colour>)
        return FieldKind::Colour;
    else if constexpr (std::is_same_v<M, ObjectRef>)
        return FieldKind::ObjectRef;
    else if constexpr (detail::IsRef<M>::value)
        return FieldKind::ComponentRef;
    else if constexpr (std::is_same_v<M, std::vector<std::string>>)
        return FieldKind::StringList;
    else if constexpr (std::is_same_v<M, std::vector<ObjectRef>>)
        return FieldKind::ObjectRefList;
    else if constexpr (std::is_same_v<M, std::vector<ClickBinding>>)
        return FieldKind::ClickBindings;
    else
        static_assert(sizeof(M) == 0, "this field type cannot be set from a scene");
}

namespace detail {
// Names run from the class itself up to the first ancestor without a Base alias: T over B gives T,
// then B, then whatever B names as its Base.
template <class T>
void addLineage(std::vector<std::string>& lineage) {
    lineage.emplace_back(T::kClassName);
    if constexpr (requires { typename T::Base; }) addLineage<typename T::Base>(lineage);
}
}  // namespace detail

/// Adds class T to the registry; called once per class through DASH_COMPONENT.
template <class T>
bool registerComponent() {
    ComponentClass componentClass;
    componentClass.name = std::string(T::kClassName);
    componentClass.type = &typeid(T);
    componentClass.isBehaviour = std::is_base_of_v<Behaviour, T>;
    // Named in T, the hook has Behaviour's type unless T or a class between declares its own.
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        // These flags choose the lists ObjectLifecycle::joined puts a behaviour on; with one
        // false, that hook is not walked for the class.
        componentClass.takesFixedSteps = !std::is_same_v<decltype(&T::onFixedStep), void (Behaviour::*)()>;
        componentClass.takesFrames = !std::is_same_v<decltype(&T::onFrame), void (Behaviour::*)()>;
        componentClass.takesLateFrames = !std::is_same_v<decltype(&T::onLateFrame), void (Behaviour::*)()>;
    }
    componentClass.isUi = T::kIsUi;
    // Calls new directly because the macro befriends this function: a constructor private to T is
    // reachable here but would not be from std::make_unique.
    componentClass.create = [] { return std::unique_ptr<Component>(new T()); };
    // Copies through T's copy constructor, so the original must be exactly the class this record
    // describes, or the copy loses its derived part.
    componentClass.clone = [](const Component& original) {
        return std::unique_ptr<Component>(new T(static_cast<const T&>(original)));
    };
    detail::addLineage<T>(componentClass.lineage);
    // A class with no matching describe is still registered, just without fields or operations.
    // The record must be filled before it is moved into the registry below, since Fields holds a
    // reference to this local one.
    if constexpr (requires(Fields<T> & f) { T::describe(f); }) {
        Fields<T> fields(componentClass);
        T::describe(fields);
    }
    ComponentRegistry::instance().add(std::move(componentClass));
    // The value carries no result; it lets the call initialise the macro's static kRegistered_.
    return true;
}

}  // namespace dash

/// Names a component class and registers it with the engine. Put it first in the class body.
#define DASH_COMPONENT(Class, BaseClass)                                        \
public:                                                                         \
    using Base = BaseClass;                                                     \
    static constexpr std::string_view kClassName = #Class;                      \
                                                                                \
private:                                                                        \
    friend bool ::dash::registerComponent<Class>();                             \
    inline static const bool kRegistered_ = ::dash::registerComponent<Class>(); \
                                                                                \
public:
