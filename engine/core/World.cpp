#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClickBinding.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneList.h"

namespace dash {

namespace {
constexpr std::size_t kLogHistory = 4096;
// Frame times that add up to a fixed step but for rounding still make that step.
constexpr double kStepSlack = 1e-7;

template <class T>
void eraseValue(std::vector<T*>& list, const T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

void forEachInTree(Object& root, const std::function<void(Object&)>& visit) {
    visit(root);
    // Children can change while visiting (a hook may create objects); walk a snapshot.
    const std::vector<Object*> children = root.children();
    for (Object* child : children)
        forEachInTree(*child, visit);
}
}  // namespace

World::World() : pool_(*this), input_(std::make_unique<Input>()) {}

World::~World() {
    // Routines refer to behaviours: end them before any object goes.
    scheduler_.clear();
    // The world is ending: every behaviour that was created hears of its end, those destroyed this
    // frame and not yet freed included, while every object and system still exists.
    std::vector<Object*> everything;
    for (Object* object : pool_.order())
        if (object) everything.push_back(object);
    for (Object* object : everything)
        for (const auto& component : object->components_)
            if (Behaviour* behaviour = behaviourOf(*component); behaviour && behaviour->created_)
                behaviour->onDestroy();
    for (Object* object : everything) {
        if (object->destroyed_) continue;
        for (const auto& component : object->components_)
            component->onDetached();
    }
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
    forEachInTree(*root, [](Object& each) { each.persistent_ = true; });
}

void World::componentAdded(Object& object, Component& component) {
    component.owner_ = &object;
    component.id_ = nextComponentId_++;
    if (component.class_) byClass_[component.class_].push_back(&component);
    if (Behaviour* behaviour = behaviourOf(component)) {
        behaviours_.push_back(behaviour);
        if (component.class_ && component.class_->takesFixedSteps) fixedStepBehaviours_.push_back(behaviour);
    }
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
    for (const auto& [from, to] : map)
        for (const auto& component : to->components_)
            component->onAttached();
    refreshLive(root);
    return root;
}

void World::destroy(Object& object) {
    DASH_ASSERT(object.world_ == this, "destroy of another world's object: call destroy on object.world()");
    if (object.destroyed_) return;
    markDestroyed(object);
    pendingDestroy_.push_back(&object);
}

void World::markDestroyed(Object& object) {
    forEachInTree(object, [](Object& each) {
        if (each.destroyed_) return;
        each.destroyed_ = true;
        // Engine systems (physics) let go at once, so the object sends nothing more.
        for (const auto& component : each.components_)
            component->onDetached();
    });
}

Behaviour* World::behaviourOf(Component& component) {
    // The registry knows which classes are behaviours: no cast to ask each component.
    if (component.class_)
        return component.class_->isBehaviour ? static_cast<Behaviour*>(&component) : nullptr;
    return dynamic_cast<Behaviour*>(&component);
}

// The pool frees the batch in time linear in it; the world's component and hook lists, which the frame
// walks whole anyway, are compacted once for the whole batch.
void World::free(const std::vector<Object*>& roots) {
    for (Object* root : roots)
        forEachInTree(*root, [](Object& each) {
            for (const auto& component : each.components_) {
                Behaviour* behaviour = behaviourOf(*component);
                if (!behaviour) continue;
                if (behaviour->live_) {
                    behaviour->live_ = false;
                    behaviour->onDisable();
                }
                if (behaviour->created_) behaviour->onDestroy();
            }
        });
    std::vector<Object*> tree;
    for (Object* root : roots) {
        if (root->parent_) eraseValue(root->parent_->children_, root);
        root->parent_ = nullptr;
        forEachInTree(*root, [&tree](Object& each) {
            each.freeing_ = true;
            tree.push_back(&each);
        });
    }
    std::unordered_set<const ComponentClass*> classes;
    for (const Object* each : tree)
        for (const auto& component : each->components_)
            classes.insert(component->class_);
    for (const ComponentClass* componentClass : classes)
        if (const auto found = byClass_.find(componentClass); found != byClass_.end())
            std::erase_if(found->second, [](const Component* c) { return c->owner_->freeing_; });
    const auto freeing = [](const Object* object) { return object->freeing_; };
    const auto ownerFreeing = [](const Behaviour* behaviour) { return behaviour->owner_->freeing_; };
    std::erase_if(builtObjects_, freeing);
    std::erase_if(pendingDestroy_, freeing);
    std::erase_if(behaviours_, ownerFreeing);
    std::erase_if(fixedStepBehaviours_, ownerFreeing);
    std::erase_if(pendingStarts_, ownerFreeing);
    pool_.free(tree);
}

// ---------------------------------------------------------------- liveness and hooks

void World::refreshLive(Object& root) {
    if (building_ > 0) return;
    forEachInTree(root, [this](Object& object) {
        // Index loops: a hook may add components to this very object. The object's creation hooks
        // all run before any of its parts comes alive, and a creation hook may destroy or hide it
        // (a copy that removes itself at creation), so liveness is read again after them.
        for (std::size_t i = 0; i < object.components_.size() && !object.destroyed_; ++i) {
            Behaviour* behaviour = behaviourOf(*object.components_[i]);
            if (behaviour && !behaviour->created_ && object.activeInHierarchy()) {
                behaviour->created_ = true;
                behaviour->onCreate();
            }
        }
        for (std::size_t i = 0; i < object.components_.size() && !object.destroyed_; ++i) {
            const bool objectLive = object.activeInHierarchy();
            Component& component = *object.components_[i];
            Behaviour* behaviour = behaviourOf(component);
            if (!behaviour) {
                component.onLiveChanged(objectLive && component.enabled_);
                continue;
            }
            if (objectLive && !behaviour->created_) {  // added by another's hook just now
                behaviour->created_ = true;
                behaviour->onCreate();
            }
            const bool live = objectLive && behaviour->enabled_ && !object.destroyed_;
            if (live && !behaviour->live_) {
                behaviour->live_ = true;
                behaviour->onEnable();
                if (!behaviour->started_ && !behaviour->startQueued_) {
                    behaviour->startQueued_ = true;
                    pendingStarts_.push_back(behaviour);
                }
            } else if (!live && behaviour->live_) {
                behaviour->live_ = false;
                behaviour->onDisable();
            }
        }
    });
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
    runPendingStarts();       // behaviours created or added since the last frame start now
    runSystems(SystemPhase::Physics, SystemPhase::Physics);  // what physics does once a frame
    runFixedSteps();  // each step: physics, then the step's contacts, then fixed-step hooks
    runSystems(SystemPhase::Navigation, SystemPhase::Host);  // after this frame's bodies
    runInputStep();   // the one moment the host's input reaches the game
    runFrameHooks();  // walks a snapshot: objects made now wait for the next frame
    scheduler_.runDue(time_, frame_);
    runLateFrameHooks();
    destroyPendingObjects();  // last, so that nothing sees a half-destroyed object
    input_->endFrame();       // a key is down for one frame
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
        input_->dropPending();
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

void World::runPendingStarts() {
    std::vector<Behaviour*> starting;
    starting.swap(pendingStarts_);
    for (Behaviour* behaviour : starting) {
        behaviour->startQueued_ = false;
        if (behaviour->started_ || behaviour->object().destroyed_) continue;
        if (!behaviour->live_) continue;  // queued again when it becomes live
        behaviour->started_ = true;
        behaviour->onStart();
    }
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
        runFixedStepHooks();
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
        Behaviour* behaviour = behaviourOf(*object.components_[i]);
        if (!behaviour) continue;
        if (trigger)
            behaviour->onTriggerEntry(contact);
        else
            behaviour->onCollisionEntry(contact);
    }
}

void World::runFixedStepHooks() {
    const std::size_t count = fixedStepBehaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = fixedStepBehaviours_[i];
        if (behaviour->started_ && behaviour->live_ && !behaviour->object().destroyed_)
            behaviour->onFixedStep();
    }
}

void World::runInputStep() {
    input_->beginFrame();
    runSystems(SystemPhase::Input, SystemPhase::Input);
    runPosted();
}

void World::runPosted() {
    std::vector<std::function<void()>> actions;
    actions.swap(posted_);
    for (auto& action : actions)
        action();
}

// Behaviours made during the hooks join the end of the list and wait for the next frame; none
// leaves the list before step 7, so an index loop over the first `count` is a snapshot.
void World::runFrameHooks() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour->started_ && behaviour->live_ && !behaviour->object().destroyed_) behaviour->onFrame();
    }
}

void World::runLateFrameHooks() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour->started_ && behaviour->live_ && !behaviour->object().destroyed_)
            behaviour->onLateFrame();
    }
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

void World::setScenes(std::shared_ptr<const SceneList> scenes) {
    scenes_ = std::move(scenes);
}

const SceneList& World::scenes() const {
    static const SceneList kNone;
    return scenes_ ? *scenes_ : kNone;
}

void World::loadScene(std::string_view name) {
    const int index = scenes().indexOf(name);
    if (index < 0) {
        log("cannot load scene \"" + std::string(name) + "\": it is not in the scene list");
        return;
    }
    pendingScene_ = index;
}

void World::loadScene(int buildIndex) {
    if (!scenes().contains(buildIndex)) {
        log("cannot load scene " + numberText(static_cast<long long>(buildIndex)) + ": the scene list has " +
            numberText(static_cast<long long>(scenes().size())) + " scenes");
        return;
    }
    pendingScene_ = buildIndex;
}

void World::applyPendingSceneLoad() {
    if (pendingScene_ < 0) return;
    const int index = pendingScene_;
    pendingScene_ = -1;

    std::vector<Object*> leaving;
    for (Object* object : pool_.order())
        if (object && !object->parent_ && !object->persistent_) leaving.push_back(object);
    for (Object* object : leaving)
        markDestroyed(*object);
    free(leaving);  // drops what of it waited in pendingDestroy_ too
    scheduler_.dropDead();

    const SceneList::Entry& entry = scenes().at(index);
    reportedDead_.clear();
    sceneName_ = entry.name;
    sceneIndex_ = index;
    emit("scene.load", {{"name", entry.name}, {"index", static_cast<std::int64_t>(index)}});

    ++building_;
    builtObjects_.clear();
    entry.build(*this);
    std::vector<Object*> built;
    built.swap(builtObjects_);
    --building_;
    for (Object* object : built)
        for (const auto& component : object->components_)
            component->onAttached();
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

void World::vibrate() {
    emit("vibrate", {});
    if (vibrationHandler_) vibrationHandler_();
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
    const auto found = byClass_.find(&componentClass);
    if (found == byClass_.end()) return nullptr;
    for (Component* component : found->second)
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
