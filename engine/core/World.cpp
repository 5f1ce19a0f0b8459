#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClickBinding.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Object.h"

namespace dash {

namespace {
constexpr std::size_t kLogHistory = 4096;
// Frame times that add up to a fixed step but for rounding still make that step.
constexpr double kStepSlack = 1e-7;

template <class T>
void eraseValue(std::vector<T*>& list, const T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
}  // namespace

World::World() : pool_(*this) {}

World::~World() {
    // Routines refer to behaviours: end them before any object goes.
    scheduler_.clear();
    // The world is ending: every behaviour that was created hears of its end, those destroyed this
    // frame and not yet freed included, while every object and system still exists.
    std::vector<Object*> everything;
    for (Object* object : pool_.order())
        if (object) everything.push_back(object);
    lifecycle_.worldEnding(everything);
    pool_.clear();
}

// ---------------------------------------------------------------- objects

Object& World::allocate(std::string name) {
    Object& object = pool_.make(std::move(name));
    if (building_ > 0) builtObjects_.push_back(&object);
    return object;
}

Object& World::create(std::string name, Object* parent) {
    Object& object = allocate(std::move(name));
    if (parent) object.setParent(parent, false);
    return object;
}

Object* World::resolve(const ObjectRef& ref) const {
    return pool_.resolve(ref);
}

Object* World::find(std::string_view name) const {
    for (Object* object : pool_.live())
        if (object->name() == name && object->activeInHierarchy()) return object;
    return nullptr;
}

void World::persist(Object& object) {
    Object* root = &object;
    while (root->parent())
        root = root->parent();
    detail::forEachInTree(*root, [](Object& each) { each.persistent_ = true; });
}

void World::componentAdded(Object& object, Component& component) {
    component.owner_ = &object;
    component.id_ = nextComponentId_++;
    lifecycle_.joined(component);
    if (building_ > 0) return;
    component.onAttached();
    refreshLive(object);
}

Object& World::cloneTree(const Object& original, Object* parent,
                         std::vector<std::pair<const Object*, Object*>>& map,
                         std::vector<std::pair<ComponentId, ComponentId>>& componentMap) {
    Object& copyObject = allocate(original.name());
    copyObject.tag_ = original.tag_;
    copyObject.activeSelf_ = original.activeSelf_;
    if (parent) {
        copyObject.parent_ = parent;
        parent->children_.push_back(&copyObject);
    }
    copyObject.transform_.setLocalPosition(original.transform_.localPosition());
    copyObject.transform_.setLocalRotation(original.transform_.localRotation());
    copyObject.transform_.setLocalScale(original.transform_.localScale());
    map.emplace_back(&original, &copyObject);
    for (const auto& component : original.components_) {
        std::unique_ptr<Component> clone = component->class_->clone(*component);
        clone->class_ = component->class_;
        Component& added = *clone;
        copyObject.components_.push_back(std::move(clone));
        componentAdded(copyObject, added);
        componentMap.emplace_back(component->id_, added.id_);
    }
    for (const Object* child : original.children_)
        cloneTree(*child, &copyObject, map, componentMap);
    return copyObject;
}

void World::remapReferences(Component& component, const std::vector<std::pair<const Object*, Object*>>& map,
                            const std::vector<std::pair<ComponentId, ComponentId>>& componentMap) {
    auto mappedObject = [&](const ObjectRef& ref) -> Object* {
        const Object* target = resolve(ref);
        for (const auto& [from, to] : map)
            if (from == target) return to;
        return nullptr;
    };
    auto mappedComponent = [&](ComponentId id) -> ComponentId {
        for (const auto& [from, to] : componentMap)
            if (from == id) return to;
        return id;
    };
    auto remapRef = [&](ObjectRef& ref) {
        if (Object* to = mappedObject(ref)) ref = to->ref();
    };
    auto remapComponent = [&](ComponentRefBase& ref) {
        if (Object* to = mappedObject(ref.objectRef()))
            ref.reset(to->ref(), mappedComponent(ref.componentId()));
    };
    for (const FieldInfo& field : component.class_->fields) {
        void* address = field.address(component);
        switch (field.kind) {
            case FieldKind::ObjectRef:
                remapRef(*static_cast<ObjectRef*>(address));
                break;
            case FieldKind::ComponentRef:
                remapComponent(*static_cast<ComponentRefBase*>(address));
                break;
            case FieldKind::ObjectRefList:
                for (ObjectRef& ref : *static_cast<std::vector<ObjectRef>*>(address))
                    remapRef(ref);
                break;
            case FieldKind::ClickBindings:
                for (ClickBinding& binding : *static_cast<std::vector<ClickBinding>*>(address))
                    remapComponent(binding.target);
                break;
            default:
                break;
        }
    }
}

Object& World::copy(const Object& original, Object* parent) {
    std::vector<std::pair<const Object*, Object*>> map;
    std::vector<std::pair<ComponentId, ComponentId>> componentMap;
    const glm::vec3 worldPosition = original.transform().position();
    const glm::quat worldRotation = original.transform().rotation();
    // Inside a scene build the load attaches and wakes the copy with the rest of the scene.
    const bool insideBuild = building_ > 0;
    ++building_;
    const std::size_t firstBuilt = builtObjects_.size();
    Object& root = cloneTree(original, parent, map, componentMap);
    if (!parent) {
        root.transform_.setPosition(worldPosition);
        root.transform_.setRotation(worldRotation);
    }
    for (const auto& [from, to] : map)
        for (const auto& component : to->components_)
            remapReferences(*component, map, componentMap);
    --building_;
    if (insideBuild) return root;
    builtObjects_.resize(firstBuilt);
    std::vector<Object*> copied;
    for (const auto& [from, to] : map)
        copied.push_back(to);
    ObjectLifecycle::attach(copied);
    refreshLive(root);
    return root;
}

void World::destroy(Object& object) {
    DASH_ASSERT(object.world_ == this, "destroy of another world's object: call destroy on object.world()");
    if (object.destroyed_) return;
    ObjectLifecycle::markDestroyed(object);
    pendingDestroy_.push_back(&object);
}

// The pool frees the batch in time linear in it; the world's component and hook lists, which the frame
// walks whole anyway, are compacted once for the whole batch.
void World::free(const std::vector<Object*>& roots) {
    ObjectLifecycle::leaving(roots);
    std::vector<Object*> tree;
    for (Object* root : roots) {
        if (root->parent_) eraseValue(root->parent_->children_, root);
        root->parent_ = nullptr;
        detail::forEachInTree(*root, [&tree](Object& each) {
            each.freeing_ = true;
            tree.push_back(&each);
        });
    }
    lifecycle_.forget(tree);
    const auto freeing = [](const Object* object) { return object->freeing_; };
    std::erase_if(builtObjects_, freeing);
    std::erase_if(pendingDestroy_, freeing);
    pool_.free(tree);
}

// ---------------------------------------------------------------- liveness

// Objects being built (a scene, a copy) come alive together once the build is done.
void World::refreshLive(Object& root) {
    if (building_ > 0) return;
    lifecycle_.refresh(root);
}

void World::activationChanged(Object& object) {
    refreshLive(object);
}

void World::enabledChanged(Component& component) {
    if (component.owner_) refreshLive(*component.owner_);
}

// ---------------------------------------------------------------- the frame

void World::runFrame(float realDeltaSeconds) {
    ++frame_;
    unscaledTime_ += static_cast<double>(realDeltaSeconds);
    if (runSuspended()) return;
    deltaTime_ = realDeltaSeconds * timeScale_;
    time_ += static_cast<double>(deltaTime_);

    applyPendingSceneLoad();  // asked for last frame; every creation hook runs before any start-up
    lifecycle_.runStarts();   // behaviours created or added since the last frame start now
    runSystems(SystemPhase::Physics, SystemPhase::Physics);  // what physics does once a frame
    runFixedSteps();  // each step: physics, then the step's contacts, then fixed-step hooks
    runSystems(SystemPhase::Navigation, SystemPhase::Host);  // after this frame's bodies
    runInputStep();              // the one moment the host's input reaches the game
    lifecycle_.runFrameHooks();  // walks a snapshot: objects made now wait for the next frame
    scheduler_.runDue(time_, frame_);
    lifecycle_.runLateFrameHooks();
    destroyPendingObjects();  // last, so that nothing sees a half-destroyed object
    for (auto& phase : systems_)
        for (std::size_t i = 0; i < phase.size(); ++i)
            phase[i]->frameEnded(*this);  // a key is down for one frame
}

// While a system or a reason holds the game, only the holding systems run, on real time (their own
// clock): nothing of the game moves. Input that arrives meanwhile is dropped, as a phone's touches go to
// what covers the screen, unless every hold is one the player answers on the screen (the pause panel):
// then the input step runs (fingers reach the panel's controls, the posted actions run), and only it.
// Objects destroyed meanwhile still go. The first frame after the last hold lets go is an ordinary one.
bool World::runSuspended() {
    const auto holds = [](const std::unique_ptr<WorldSystem>& system) { return system->holdsTheGame(); };
    bool systemHolds = false;
    for (const auto& phase : systems_)
        systemHolds = systemHolds || std::any_of(phase.begin(), phase.end(), holds);
    const bool held = systemHolds || !holds_.empty();
    if (held != suspended_) {
        suspended_ = held;
        emit(held ? "frame.suspended" : "frame.resumed", {});
    }
    if (!held) return false;
    deltaTime_ = 0.f;
    for (auto& phase : systems_)
        for (std::size_t i = 0; i < phase.size(); ++i)
            if (phase[i]->holdsTheGame()) phase[i]->simulate(*this, 0.f);
    const bool answered = !systemHolds && std::all_of(holds_.begin(), holds_.end(), [](const auto& entry) {
        return entry.second == HeldInput::Answered;
    });
    if (answered) {
        // The pause panel is answered with fingers too: they reach its controls at this input step,
        // and held controls repeat for no time.
        runInputStep();
    } else {
        posted_.clear();
        for (auto& phase : systems_)
            for (std::size_t i = 0; i < phase.size(); ++i)
                phase[i]->inputDropped(*this);
    }
    // What its callbacks (or the host) destroyed goes now, as at the end of any frame.
    destroyPendingObjects();
    return true;
}

void World::hold(std::string_view reason, HeldInput input) {
    for (auto& entry : holds_)
        if (entry.first == reason) {
            entry.second = input;
            return;
        }
    holds_.emplace_back(std::string(reason), input);
    emit("frame.held", {{"reason", std::string(reason)}});
}

void World::release(std::string_view reason) {
    const auto gone = std::erase_if(holds_, [reason](const auto& entry) { return entry.first == reason; });
    if (gone > 0) emit("frame.released", {{"reason", std::string(reason)}});
}

bool World::heldFor(std::string_view reason) const {
    return std::any_of(holds_.begin(), holds_.end(),
                       [reason](const auto& entry) { return entry.first == reason; });
}

void World::post(std::function<void()> action) {
    posted_.push_back(std::move(action));
}

// Index loops: a system may join while systems run (the first collider made by a contact handler
// brings physics along), which would move the vector.
void World::runSystems(SystemPhase first, SystemPhase last) {
    for (auto phase = static_cast<std::size_t>(first); phase <= static_cast<std::size_t>(last); ++phase)
        for (std::size_t i = 0; i < systems_[phase].size(); ++i)
            systems_[phase][i]->simulate(*this, deltaTime_);
}

// Fixed steps for the game time that passed, so that nothing steps at time scale 0 and physics keeps
// its pace at any frame rate.
void World::runFixedSteps() {
    if (!(deltaTime_ > 0.f)) return;
    fixedStepDue_ += static_cast<double>(deltaTime_);
    int steps = 0;
    while (fixedStepDue_ + kStepSlack >= kFixedStep && steps < kMaxStepsPerFrame) {
        fixedStepDue_ = std::max(0.0, fixedStepDue_ - kFixedStep);
        ++fixedSteps_;
        ++steps;
        // Index loops: a contact handler may bring a system along.
        for (auto& phase : systems_)
            for (std::size_t i = 0; i < phase.size(); ++i)
                phase[i]->fixedStep(*this);
        deliverContacts();  // before the next step: what a handler destroys is gone from it
        lifecycle_.runFixedStepHooks();
    }
    if (fixedStepDue_ >= kFixedStep) fixedStepDue_ = std::fmod(fixedStepDue_, kFixedStep);
}

// All contacts of a step are known before any handler runs: a handler may destroy objects or switch
// colliders, and each contact is checked against what is left.
void World::deliverContacts() {
    std::vector<ContactEvent> events;
    events.swap(contactEvents_);
    for (const ContactEvent& event : events) {
        Object* first = resolve(event.first);
        Object* second = resolve(event.second);
        if (!first || !second) continue;
        if (!colliderLive(*first, event.firstCollider) || !colliderLive(*second, event.secondCollider))
            continue;
        deliver(*first, Contact{event.second, event.secondCollider, event.secondTag}, event.trigger);
        // The first object's handlers may have destroyed the second one: then it hears nothing.
        if ((second = resolve(event.second)))
            deliver(*second, Contact{event.first, event.firstCollider, event.firstTag}, event.trigger);
    }
}

// A collider takes part in physics exactly while it is enabled on an active object.
bool World::colliderLive(const Object& object, ComponentId collider) const {
    const Component* component = object.component(collider);
    return component && component->enabled_ && object.activeInHierarchy();
}

void World::deliver(Object& object, const Contact& contact, bool trigger) {
    // Switched-off behaviours hear contacts too; ones added by a handler wait for the next contact.
    const std::size_t count = object.components_.size();
    for (std::size_t i = 0; i < count && object.alive(); ++i) {
        Behaviour* behaviour = ObjectLifecycle::behaviourOf(*object.components_[i]);
        if (!behaviour) continue;
        if (trigger)
            behaviour->onTriggerEntry(contact);
        else
            behaviour->onCollisionEntry(contact);
    }
}

void World::runInputStep() {
    runSystems(SystemPhase::InputArrives, SystemPhase::Input);
    runPosted();
}

void World::runPosted() {
    std::vector<std::function<void()>> actions;
    actions.swap(posted_);
    for (auto& action : actions)
        action();
}

void World::destroyPendingObjects() {
    if (pendingDestroy_.empty()) return;
    std::vector<Object*> dying;
    dying.swap(pendingDestroy_);
    // An object whose ancestor also dies goes with that ancestor (the flag marks the dying for now).
    for (Object* object : dying)
        object->freeing_ = true;
    std::vector<Object*> roots;
    for (Object* object : dying) {
        bool underDying = false;
        for (const Object* above = object->parent_; above && !underDying; above = above->parent_)
            underDying = above->freeing_;
        if (!underDying) roots.push_back(object);
    }
    for (Object* object : dying)
        object->freeing_ = false;
    free(roots);
    scheduler_.dropDead();
}

void World::setTimeScale(float scale) {
    DASH_ASSERT(std::isfinite(scale) && scale >= 0.f,
                "a time scale is a finite number from 0 up: 0 holds the game, 1 is real time");
    if (scale == timeScale_) return;
    timeScale_ = scale;
    emit("timescale", {{"value", scale}});
}

// ---------------------------------------------------------------- scenes

void World::loadScene(SceneLoad scene) {
    pendingScene_ = std::move(scene);
}

void World::applyPendingSceneLoad() {
    if (!pendingScene_) return;
    const SceneLoad scene = std::move(*pendingScene_);
    pendingScene_.reset();

    std::vector<Object*> leaving;
    for (Object* object : pool_.order())
        if (object && !object->parent_ && !object->persistent_) leaving.push_back(object);
    for (Object* object : leaving)
        ObjectLifecycle::markDestroyed(*object);
    free(leaving);  // drops what of it waited in pendingDestroy_ too
    scheduler_.dropDead();

    reportedDead_.clear();
    sceneName_ = scene.name;
    sceneIndex_ = scene.index;
    emit("scene.load", {{"name", scene.name}, {"index", static_cast<std::int64_t>(scene.index)}});

    ++building_;
    builtObjects_.clear();
    scene.build(*this);
    std::vector<Object*> built;
    built.swap(builtObjects_);
    --building_;
    ObjectLifecycle::attach(built);
    for (Object* object : built)
        if (!object->parent_ && !object->destroyed_) refreshLive(*object);
    for (const auto& phase : systems_)
        for (std::size_t i = 0; i < phase.size(); ++i)
            phase[i]->sceneLoaded(*this);
}

void World::quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    emit("quit", {});
}

// ---------------------------------------------------------------- services

SettingsStore& World::store() {
    DASH_ASSERT(store_ != nullptr,
                "no settings store: the host must call World::setStore before the game runs");
    return *store_;
}

void World::emit(std::string_view name, std::initializer_list<TraceField> fields) {
    if (sink_) sink_->event(name, fields);
}

void World::log(std::string_view message, const Object* from) {
    if (logLines_.size() >= kLogHistory)
        logLines_.erase(logLines_.begin(), logLines_.begin() + kLogHistory / 2);
    logLines_.emplace_back(message);
    if (from)
        emit("log", {{"message", std::string(message)}, {"object", from->name()}});
    else
        emit("log", {{"message", std::string(message)}});
}

bool World::firstDeadUse(const ObjectRef& target, ComponentId component) {
    const std::uint64_t key = (static_cast<std::uint64_t>(target.index()) << 40) ^
                              (static_cast<std::uint64_t>(target.generation()) << 20) ^ component;
    return reportedDead_.insert(key).second;
}

Component* World::firstActiveOf(const ComponentClass& componentClass) const {
    const std::vector<Component*>* components = lifecycle_.ofClass(componentClass);
    if (!components) return nullptr;
    for (Component* component : *components)
        if (component->owner_->alive() && component->owner_->activeInHierarchy()) return component;
    return nullptr;
}

Component* World::firstActiveMatching(const std::function<bool(Component&)>& matches) const {
    for (const Object* object : pool_.live())
        if (object->activeInHierarchy())
            for (const auto& component : object->components_)
                if (matches(*component)) return component.get();
    return nullptr;
}

void World::addSystem(std::unique_ptr<WorldSystem> system) {
    const SystemPhase phase = system->phase();
    systems_[static_cast<std::size_t>(phase)].push_back(std::move(system));
}

}  // namespace dash
