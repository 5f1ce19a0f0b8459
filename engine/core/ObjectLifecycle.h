#pragma once

#include <unordered_map>
#include <vector>

namespace dash {

class Behaviour;
class Component;
class Object;
struct ComponentClass;

/// When the world's components hear their hooks: a behaviour is created, enabled and disabled as its
/// object comes and goes, started at the next frame, and destroyed as its object is freed. It keeps the
/// lists the frame walks for the per-frame hooks and each class's components.
class ObjectLifecycle {
public:
    /// A component joined an object: listed under its class and, a behaviour, for the frame's hooks.
    void joined(Component& component);
    /// Brings every component under `root` in line with whether it is live now: creation, enable and
    /// disable hooks; a behaviour live for the first time is queued to start.
    void refresh(Object& root);
    /// The component hooks of objects that joined a live world (created, copied or loaded).
    static void attach(const std::vector<Object*>& objects);
    /// Gone for the game at once: marks `root` and everything under it destroyed, and their components
    /// leave the engine systems now.
    static void markDestroyed(Object& root);

    /// Step 2: start-ups of the behaviours queued since the last frame that are still live.
    void runStarts();
    /// After each fixed step and its contacts: the fixed-step hooks.
    void runFixedStepHooks();
    /// Step 4: the frame hooks.
    void runFrameHooks();
    /// Step 6: the late frame hooks.
    void runLateFrameHooks();

    /// A batch of trees is about to be freed: its live behaviours are disabled and every created one
    /// hears that it is destroyed.
    static void leaving(const std::vector<Object*>& roots);
    /// Drops every component of `tree` (objects the world marked as freeing) from the lists, once a
    /// batch: the frame walks them whole anyway.
    void forget(const std::vector<Object*>& tree);
    /// The world is ending: every behaviour ever created hears that it is destroyed, then the
    /// components of objects not yet destroyed leave their systems, while everything still exists.
    static void worldEnding(const std::vector<Object*>& everything);

    /// The components of a class in the order they joined, or nullptr when none ever did.
    const std::vector<Component*>* ofClass(const ComponentClass& componentClass) const;
    /// The component as a behaviour, or nullptr.
    static Behaviour* behaviourOf(Component& component);

private:
    /// One hook of every started, live behaviour of `behaviours` that was there when the walk began.
    static void runHooks(const std::vector<Behaviour*>& behaviours, void (Behaviour::*hook)());

    // Each hook's behaviours in the order they joined.
    std::vector<Behaviour*> frameBehaviours_;
    std::vector<Behaviour*> lateFrameBehaviours_;
    std::vector<Behaviour*> fixedStepBehaviours_;
    std::vector<Behaviour*> pendingStarts_;
    std::unordered_map<const ComponentClass*, std::vector<Component*>> byClass_;
};

}  // namespace dash
