#include "engine/core/ObjectLifecycle.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Object.h"

namespace dash {

void ObjectLifecycle::joined(Component& component) {
    if (component.class_) byClass_[component.class_].push_back(&component);
    if (Behaviour* behaviour = behaviourOf(component)) {
        // A behaviour of a class that declares none of a hook has nothing to run there: only the others
        // are walked (one of no known class is walked everywhere).
        const ComponentClass* kind = component.class_;
        if (!kind || kind->takesFrames) frameBehaviours_.push_back(behaviour);
        if (!kind || kind->takesLateFrames) lateFrameBehaviours_.push_back(behaviour);
        if (kind && kind->takesFixedSteps) fixedStepBehaviours_.push_back(behaviour);
    }
}

void ObjectLifecycle::refresh(Object& root) {
    detail::forEachInTree(root, [this](Object& object) {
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

void ObjectLifecycle::attach(const std::vector<Object*>& objects) {
    for (Object* object : objects)
        for (const auto& component : object->components_)
            component->onAttached();
}

void ObjectLifecycle::markDestroyed(Object& root) {
    detail::forEachInTree(root, [](Object& each) {
        if (each.destroyed_) return;
        each.destroyed_ = true;
        // Engine systems (physics) let go at once, so the object sends nothing more.
        for (const auto& component : each.components_)
            component->onDetached();
    });
}

void ObjectLifecycle::runStarts() {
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

// Behaviours made during the hooks join the end of the list and wait for the next frame; none
// leaves the list before step 7, so an index loop over the first `count` is a snapshot.
void ObjectLifecycle::runHooks(const std::vector<Behaviour*>& behaviours, void (Behaviour::*hook)()) {
    const std::size_t count = behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = behaviours[i];
        if (behaviour->started_ && behaviour->live_ && !behaviour->object().destroyed_) (behaviour->*hook)();
    }
}

void ObjectLifecycle::runFixedStepHooks() {
    runHooks(fixedStepBehaviours_, &Behaviour::onFixedStep);
}

void ObjectLifecycle::runFrameHooks() {
    runHooks(frameBehaviours_, &Behaviour::onFrame);
}

void ObjectLifecycle::runLateFrameHooks() {
    runHooks(lateFrameBehaviours_, &Behaviour::onLateFrame);
}

void ObjectLifecycle::leaving(const std::vector<Object*>& roots) {
    for (Object* root : roots)
        detail::forEachInTree(*root, [](Object& each) {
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
}

void ObjectLifecycle::forget(const std::vector<Object*>& tree) {
    std::unordered_set<const ComponentClass*> classes;
    for (const Object* each : tree)
        for (const auto& component : each->components_)
            classes.insert(component->class_);
    for (const ComponentClass* componentClass : classes)
        if (const auto found = byClass_.find(componentClass); found != byClass_.end())
            std::erase_if(found->second, [](const Component* c) { return c->owner_->freeing_; });
    const auto ownerFreeing = [](const Behaviour* behaviour) { return behaviour->owner_->freeing_; };
    std::erase_if(frameBehaviours_, ownerFreeing);
    std::erase_if(lateFrameBehaviours_, ownerFreeing);
    std::erase_if(fixedStepBehaviours_, ownerFreeing);
    std::erase_if(pendingStarts_, ownerFreeing);
}

void ObjectLifecycle::worldEnding(const std::vector<Object*>& everything) {
    for (Object* object : everything)
        for (const auto& component : object->components_)
            if (Behaviour* behaviour = behaviourOf(*component); behaviour && behaviour->created_)
                behaviour->onDestroy();
    for (Object* object : everything) {
        if (object->destroyed_) continue;
        for (const auto& component : object->components_)
            component->onDetached();
    }
}

const std::vector<Component*>* ObjectLifecycle::ofClass(const ComponentClass& componentClass) const {
    const auto found = byClass_.find(&componentClass);
    return found == byClass_.end() ? nullptr : &found->second;
}

Behaviour* ObjectLifecycle::behaviourOf(Component& component) {
    // The registry knows which classes are behaviours: no cast to ask each component.
    if (component.class_)
        return component.class_->isBehaviour ? static_cast<Behaviour*>(&component) : nullptr;
    return dynamic_cast<Behaviour*>(&component);
}

}  // namespace dash
