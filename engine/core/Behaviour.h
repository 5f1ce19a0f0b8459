#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Contact.h"
#include "engine/core/Routine.h"

namespace dash {

class Object;
class Random;
class SettingsStore;

/// Game logic attached to an object. The world calls the hooks in the order of its frame.
class Behaviour : public Component {
public:
    using Base = Component;
    static constexpr std::string_view kClassName = "Behaviour";

    /// Once, when the object is first live (scene load: before any start-up of the scene).
    virtual void onCreate() {}
    /// Each time the behaviour becomes enabled on an active object.
    virtual void onEnable() {}
    /// Each time it stops being so (switched off, object hidden or destroyed).
    virtual void onDisable() {}
    /// Once, at the start of the frame after the behaviour was created or added.
    virtual void onStart() {}
    /// Every frame while enabled on an active object.
    virtual void onFrame() {}
    /// Every frame after timed calls and routines, while enabled on an active object.
    virtual void onLateFrame() {}
    /// After each fixed step of game time (World::kFixedStep) and the contacts it made, while enabled
    /// on an active object: what must keep pace with physics rather than with frames.
    virtual void onFixedStep() {}
    /// Another collider entered one of this object's trigger colliders (or this one entered a trigger).
    virtual void onTriggerEntry(const Contact& /*contact*/) {}
    /// This object's body started touching another solid body.
    virtual void onCollisionEntry(const Contact& /*contact*/) {}
    /// The object is going away, at the end of the frame or at a scene load.
    virtual void onDestroy() {}

    bool started() const { return started_; }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}

    /// Scaled frame time of the current frame.
    float deltaTime() const;
    /// A call of `name` once, `delay` game seconds from now.
    void callAfter(std::string name, float delay, std::function<void()> call);
    /// A call of `name` after `delay`, then every `interval` game seconds.
    void callRepeating(std::string name, float delay, float interval, std::function<void()> call);
    /// Drops this behaviour's pending calls of `name`.
    void cancel(std::string_view name);
    /// True while a call of `name` is pending.
    bool calling(std::string_view name) const;
    /// Runs a routine's first step now and the rest as its waits end.
    void start(Routine routine);
    /// Ends every routine and timed call of this behaviour.
    void stopRoutines();

    void log(std::string_view message) const;
    void log(const char* message) const { log(std::string_view(message)); }
    void log(const std::string& message) const { log(std::string_view(message)); }
    void log(float number) const;
    void log(int number) const;
    void log(bool flag) const;

    Random& random() const;
    SettingsStore& store() const;
    /// An active object by name, or nullptr.
    Object* findObject(std::string_view name) const;

private:
    friend class World;
    friend class ObjectLifecycle;

    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;
};

}  // namespace dash
