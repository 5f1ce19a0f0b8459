#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/StandIn.h"
#include "engine/core/Tag.h"
#include "engine/core/Transform.h"

namespace dash {

class World;

/// A scene object: a name, a tag, an activation flag, a transform, components and children.
class Object {
public:
    Object(World* world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Tag tag() const { return tag_; }
    void setTag(Tag tag) { tag_ = tag; }
    void setTag(std::string_view name) { tag_ = Tag(name); }

    /// The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and under active parents: only such objects run and are found by name.
    bool activeInHierarchy() const;
    /// Shows or hides the object and everything under it.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    /// A direct child by name, active or not.
    Object* child(std::string_view childName) const;
    /// Moves under `parent` (nullptr: to the root); keeps the world placement unless told not to.
    void setParent(Object* parent, bool keepWorldPlacement = true);
    /// Leaves the parent and stays where it is in the world.
    void detach() { setParent(nullptr, true); }

    /// Adds a component of class T; a behaviour added while the game runs starts up next frame.
    template <class T>
    T& add() {
        return static_cast<T&>(addComponent(classOf<T>()));
    }
    /// Adds a component of a registered class (loaders use this).
    Component& addComponent(const ComponentClass& componentClass);

    /// The first component of class T on this object.
    template <class T>
    T* get() const {
        // A registered class that no other registered class derives from is found by its class
        // record alone; anything else (a base, an interface) by asking each component.
        if constexpr (std::is_base_of_v<Component, T>) {
            static const ComponentClass* const sole = detail::soleClassOf(typeid(T));
            if (sole) {
                for (const auto& component : components_)
                    if (component->class_ == sole) return static_cast<T*>(component.get());
                return nullptr;
            }
        }
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        return nullptr;
    }
    /// The first component of class T on this object or any object under it.
    template <class T>
    T* getInChildren() const {
        if (T* own = get<T>()) return own;
        for (const Object* childObject : children_)
            if (T* found = childObject->getInChildren<T>()) return found;
        return nullptr;
    }
    /// The first component of class T on this object or any object above it.
    template <class T>
    T* getInParent() const {
        for (const Object* at = this; at; at = at->parent_)
            if (T* found = at->get<T>()) return found;
        return nullptr;
    }
    Component* component(ComponentId id) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// A handle that outlives this object safely.
    ObjectRef ref() const { return self_; }
    /// The object's world; a stand-in's is the stand-in world (`detail::standInWorld`), never null.
    World& world() const { return world_ ? *world_ : detail::standInWorld(); }
    bool inWorld() const { return world_ != nullptr; }
    /// False from the moment the object is asked to be destroyed.
    bool alive() const { return !destroyed_; }
    bool persistent() const { return persistent_; }

private:
    friend class World;
    friend class ObjectPool;
    friend class ObjectLifecycle;

    template <class T>
    static const ComponentClass& classOf();
    static const ComponentClass& classOf(const std::type_info& type);
    bool hasUi() const;

    World* world_;
    std::string name_;
    Tag tag_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool freeing_ = false;  // the world's mark while it frees a batch
    Transform transform_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    ObjectRef self_;
    std::size_t orderAt_ = 0;  // where the pool's creation order holds it
};

namespace detail {
/// Visits `root` and everything under it, parents first; children are walked from a snapshot, since a
/// hook may create objects while they are visited.
void forEachInTree(Object& root, const std::function<void(Object&)>& visit);
}  // namespace detail

template <class T>
const ComponentClass& Object::classOf() {
    static const ComponentClass& found = classOf(typeid(T));
    return found;
}

}  // namespace dash
