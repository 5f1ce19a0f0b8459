#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/StandIn.h"
#include "engine/core/World.h"

namespace dash {

Object::Object(World* world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

// Climbs to the root at each call, with nothing cached: an object whose own flag is on is still
// inactive when a grandparent is switched off.
bool Object::activeInHierarchy() const {
    for (const Object* at = this; at; at = at->parent_)
        if (!at->activeSelf_) return false;
    return true;
}

bool Object::hasUi() const {
    return std::any_of(components_.begin(), components_.end(),
                       [](const auto& component) { return component->componentClass().isUi; });
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The flag is stored even without a world or after destruction; only the announcements are
    // left out.
    if (!world_ || destroyed_) return;
    // Carries the object's own flag, so it can say active under a parent that is hidden.
    if (hasUi()) world_->emit("ui.active", {{"object", name_}, {"active", active}});
    world_->activationChanged(*this);
}

Object* Object::child(std::string_view childName) const {
    for (Object* candidate : children_)
        if (!candidate->destroyed_ && candidate->name_ == childName) return candidate;
    return nullptr;
}

void Object::setParent(Object* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    DASH_ASSERT(!parent || parent->world_ == world_,
                "a parent in another world: make the object in the parent's world (or copy it there)");
    // A loop in the parent chain would keep activeInHierarchy() climbing for ever, so the chain
    // above the new parent must not contain this object.
    for (const Object* above = parent; above; above = above->parent_)
        DASH_ASSERT(above != this, "an object cannot become a child of itself or of its own children");
    // Placement and activation depend on the parent chain, so they have to be read before the
    // links change.
    const glm::vec3 position = transform_.position();
    const glm::quat rotation = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();
    const bool wasActive = activeInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    transform_.touched();
    if (keepWorldPlacement) {
        transform_.setPosition(position);
        transform_.setRotation(rotation);
        const glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.f);
        // A world scale of 6 under a parent of scale 3 becomes a local scale of 2.
        transform_.setLocalScale(scale / parentScale);
    }
    // Only a net change is told: a move between two active parents leaves the world's activation
    // handling alone.
    if (world_ && !destroyed_ && wasActive != activeInHierarchy()) world_->activationChanged(*this);
}

Component& Object::addComponent(const ComponentClass& componentClass) {
    std::unique_ptr<Component> component = componentClass.create();
    // Set before the component joins the list, because hasUi() and other readers dereference the
    // class record without a check.
    component->class_ = &componentClass;
    Component& added = *component;
    components_.push_back(std::move(component));
    // Comes last, so that the world finds the component already in the object's list. The
    // reference stays good after the move, as only the owning pointer moved.
    if (world_) world_->componentAdded(*this, added);
    return added;
}

Component* Object::component(ComponentId id) const {
    for (const auto& each : components_)
        if (each->id() == id) return each.get();
    return nullptr;
}

const ComponentClass& Object::classOf(const std::type_info& type) {
    const ComponentClass* found = ComponentRegistry::instance().find(type);
    DASH_ASSERT(found != nullptr, "component class is not registered: put DASH_COMPONENT(Class, Base) in it");
    return *found;
}

namespace detail {
void forEachInTree(Object& root, const std::function<void(Object&)>& visit) {
    visit(root);
    // Copied after the visit to the root, so children added by that visit are walked too, while
    // later changes to the list cannot upset the loop. The copied pointers must stay valid until
    // their turn comes.
    const std::vector<Object*> children = root.children();
    for (Object* child : children)
        forEachInTree(*child, visit);
}
}  // namespace detail

// ---------------------------------------------------------------- handles

Object* ObjectRef::get() const {
    return world_ ? world_->resolve(*this) : nullptr;
}

Object& ObjectRef::object() const {
    Object* target = get();
    // Two checks instead of one, so that the message tells a handle that was never set from one
    // whose object was destroyed.
    DASH_DEBUG_ASSERT(
        target || !empty(),
        "used an object handle that was never set: set it (scene file or code), or ask empty() first");
    DASH_DEBUG_ASSERT(
        target, "used a handle to a destroyed object: where it may be gone, ask get() or alive() first");
    if (target) return *target;
    // When firstDeadUse() answers false, reportTo is null and the last argument below is true,
    // which keeps the repeat out of both the log and stderr. A handle without a world passes false
    // there and goes to stderr.
    World* reportTo = world_ && world_->firstDeadUse(*this, 0) ? world_ : nullptr;
    return detail::reportDeadObject(
        reportTo, empty() ? "an object reference that was never set" : "an object that has been destroyed",
        world_ != nullptr && reportTo == nullptr);
}

namespace detail {
World& standInWorld() {
    // Made once and never ended: stand-ins of any later moment may still point at it.
    static World* const world = new World();
    return *world;
}

namespace {
// Handles that were never set know no world to log into; a few lines on stderr say enough.
void reportWithoutWorld(const std::string& message) {
    static int reported = 0;
    if (reported++ < 20) std::fprintf(stderr, "%s\n", message.c_str());
}
}  // namespace

Object& reportDeadObject(World* world, std::string_view what, bool alreadyReported) {
    const std::string message = "used " + std::string(what) + "; nothing happened";
    if (world)
        world->log(message);
    else if (!alreadyReported)
        reportWithoutWorld(message);
    return freshStandIn<Object>(nullptr, "(gone)");
}

Component* findComponent(const ObjectRef& object, ComponentId id) {
    Object* target = object.get();
    return target ? target->component(id) : nullptr;
}

void reportDeadComponent(const ComponentRefBase& handle, std::string_view className) {
    const std::string message =
        "used a " + std::string(className) + " that is missing or destroyed; nothing happened";
    World* world = handle.objectRef().world();
    if (!world)
        reportWithoutWorld(message);
    else if (world->firstDeadUse(handle.objectRef(), handle.componentId()))
        world->log(message);
}
}  // namespace detail

// ---------------------------------------------------------------- components

Object& Component::object() const {
    DASH_DEBUG_ASSERT(owner_, "the object of a detached component: ask attached() first");
    if (owner_) return *owner_;
    // A detached component knows no world to log into, so the report goes to stderr and counts
    // towards the limit of 20 lines.
    return detail::reportDeadObject(nullptr, "the object of a detached component", false);
}

World& Component::world() const {
    DASH_DEBUG_ASSERT(owner_, "the world of a detached component: ask attached() first");
    // Unlike object(), this reports nothing in a release build.
    return owner_ ? owner_->world() : detail::standInWorld();
}

void Component::setEnabled(bool enabled) {
    // Setting the same value again ends here, so the world hears of real changes only.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_ && owner_->inWorld()) owner_->world().enabledChanged(*this);
}

}  // namespace dash
