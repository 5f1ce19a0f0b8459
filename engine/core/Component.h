#pragma once

#include <string_view>

#include "engine/core/ObjectRef.h"
#include "engine/core/Ref.h"

namespace dash {

class Object;
class World;
struct ComponentClass;

/// Anything attached to a scene object: data for a host (labels, sounds, bodies) or a behaviour.
class Component {
public:
    static constexpr std::string_view kClassName = "Component";
    /// UI components redeclare this as true: their object's activation shows in the trace.
    static constexpr bool kIsUi = false;

    virtual ~Component() = default;

    /// The object that carries this component (a detached one has none: a debug build stops, a release
    /// build hands out a stand-in).
    Object& object() const;
    bool attached() const { return owner_ != nullptr; }
    /// The world of the carrying object (a detached one's is the stand-in world in a release build).
    World& world() const;
    ComponentId id() const { return id_; }
    const ComponentClass& componentClass() const { return *class_; }
    bool enabled() const { return enabled_; }
    /// Switches the component on or off; behaviours hear of it through their enable hooks.
    void setEnabled(bool enabled);

protected:
    Component() = default;
    /// Copies carry the enabled flag and the fields of the derived class, never identity.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

    /// The component has joined a live object (created, loaded or copied).
    virtual void onAttached() {}
    /// The component's object was destroyed: leave every engine system now.
    virtual void onDetached() {}
    /// The enabled flag or the object's activation changed what the component should do.
    virtual void onLiveChanged(bool /*live*/) {}

private:
    friend class Object;
    friend class World;
    friend class ObjectLifecycle;

    Object* owner_ = nullptr;
    const ComponentClass* class_ = nullptr;
    ComponentId id_ = 0;
    bool enabled_ = true;
};

template <class T>
Ref<T>::Ref(T& component) : ComponentRefBase(ObjectRef{}, component.id()) {
    if (component.attached()) object_ = component.object().ref();
}

}  // namespace dash
