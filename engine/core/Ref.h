#pragma once

#include <string_view>

#include "engine/core/Assert.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/StandIn.h"

namespace dash {

class Component;
class ComponentRefBase;

namespace detail {
Component* findComponent(const ObjectRef& object, ComponentId id);
void reportDeadComponent(const ComponentRefBase& handle, std::string_view className);
}  // namespace detail

/// Untyped part of a component handle: the object and which of its components.
class ComponentRefBase {
public:
    ComponentRefBase() = default;
    ComponentRefBase(ObjectRef object, ComponentId id) : object_(object), id_(id) {}

    /// The object that carries the component.
    const ObjectRef& objectRef() const { return object_; }
    ComponentId componentId() const { return id_; }
    /// Points the handle at another component (used by loaders and by copies).
    void reset(ObjectRef object, ComponentId id) {
        object_ = object;
        id_ = id;
    }
    bool empty() const { return id_ == 0; }

protected:
    Component* resolve() const { return detail::findComponent(object_, id_); }

    ObjectRef object_;
    ComponentId id_ = 0;
};

/// A handle to a component of class T on some object; dead or unset handles never crash.
template <class T>
class Ref : public ComponentRefBase {
public:
    Ref() = default;
    Ref(T& component);  // NOLINT: handles are made from components freely

    /// The component, or nullptr when it (or its object) is gone.
    T* get() const { return static_cast<T*>(resolve()); }
    bool alive() const { return get() != nullptr; }
    /// The component. A dead handle is a fault: a debug build stops; a release build logs it once and
    /// yields a fresh detached stand-in. Where the target may be gone, ask get() or alive().
    T& operator*() const {
        T* component = get();
        DASH_DEBUG_ASSERT(
            component,
            "used a component handle that is missing or destroyed: where it may be gone, ask get() "
            "or alive() first");
        if (component) return *component;
        detail::reportDeadComponent(*this, T::kClassName);
        return detail::freshStandIn<T>();
    }
    T* operator->() const { return &**this; }
    /// The carrying object (a stand-in when gone).
    Object& object() const { return object_.object(); }
};

}  // namespace dash
