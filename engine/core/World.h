#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "engine/core/ComponentClass.h"
#include "engine/core/ContactEvent.h"
#include "engine/core/LiveObjects.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Trace.h"
#include "engine/core/WorldSystem.h"

namespace dash {

class Behaviour;
class Component;
struct Contact;
class Object;
class SettingsStore;

/// What reaches the game while its frame is held for a reason (see `World::hold`).
enum class HeldInput : std::uint8_t {
    Dropped,   ///< nothing: what the player does meanwhile is lost (the game is in the background)
    Answered,  ///< the posted actions still run (the pause panel's controls, the way back), nothing else
};

/// One game's world: it owns the objects (the active scene's and the persistent ones, in its
/// `ObjectPool`), runs the frame in its one order (components hear their hooks through `ObjectLifecycle`,
/// systems take their turns by phase, then timed calls and routines), keeps game and real time and the
/// time scale, applies scene loads, and holds the services (`service<T>`) and the host's store and trace.
/// What belongs to a layer above the core (input, the scene list, sound, vibration) is that layer's
/// service.
class World {
public:
    /// The length of a fixed step of game time: physics and fixed-step hooks advance by it.
    static constexpr double kFixedStep = 1.0 / 60.0;
    /// Fixed steps beyond this in one frame are dropped: after a long hitch the game slows down
    /// instead of stalling.
    static constexpr int kMaxStepsPerFrame = 8;
    /// A frame as long as one fixed step: the headless host's frame, and what a frame counts as
    /// before the window has timed one.
    static constexpr float kStepFrameSeconds = static_cast<float>(kFixedStep);

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects
    /// A new active object at the root, or under `parent`.
    Object& create(std::string name, Object* parent = nullptr);
    /// A copy of `original` with its children and components, references inside the copy
    /// pointing into the copy. Under `parent` it keeps the original's local placement;
    /// at the root it keeps its world placement.
    Object& copy(const Object& original, Object* parent = nullptr);
    /// Gone for the game at once; freed with its children at the end of the frame.
    void destroy(Object& object);
    /// The first active object with that name, or nullptr.
    Object* find(std::string_view name) const;
    /// Keeps the object (its root) through scene loads.
    void persist(Object& object);
    /// Every live object in creation order.
    LiveObjects objects() const { return pool_.live(); }
    /// How many objects the world has made so far; with objectsMadeSince, a tool that keeps its own
    /// list of some objects reads only the ones made after it last looked.
    std::uint64_t objectsMade() const { return pool_.made(); }
    /// The live objects made after the first `count`, in creation order.
    LiveObjects objectsMadeSince(std::uint64_t count) const { return pool_.madeSince(count); }
    Object* resolve(const ObjectRef& ref) const;
    /// The first component of class T, in creation order, that is on an active live object, or
    /// nullptr. The world keeps each class's components, so this looks at those only.
    template <class T>
    T* firstActive() const {
        static const ComponentClass* const sole = detail::soleClassOf(typeid(T));
        return static_cast<T*>(sole ? firstActiveOf(*sole) : firstActiveMatching([](Component& c) {
            return dynamic_cast<T*>(&c) != nullptr;
        }));
    }

    // ---- the frame
    /// Runs one frame of `realDeltaSeconds` (scaled by the time scale for the game).
    void runFrame(float realDeltaSeconds);
    /// Runs `action` at the input step of the next frame (step 4, before the frame hooks), in the
    /// order posted: how a host hands over clicks, joystick moves and the way back.
    void post(std::function<void()> action);
    std::uint64_t frame() const { return frame_; }
    /// Game time: the sum of scaled frame times.
    double time() const { return time_; }
    /// Real time: the sum of unscaled frame times.
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return deltaTime_; }
    float timeScale() const { return timeScale_; }
    /// Fixed steps run so far.
    std::uint64_t fixedSteps() const { return fixedSteps_; }
    /// True while a system holds the game (see WorldSystem::holdsTheGame): real time runs, game time
    /// does not.
    bool suspended() const { return suspended_; }
    /// Holds the world's frame for `reason` (paused, in the background) until released: frames run
    /// held, as under a full-screen advertisement, and the time scale is left as it is. Holding for a
    /// reason already held changes only what reaches the game.
    void hold(std::string_view reason, HeldInput input);
    /// Lets go of the hold for `reason`; the first frame without any hold is an ordinary one.
    void release(std::string_view reason);
    /// True while the frame is held for `reason`.
    bool heldFor(std::string_view reason) const;
    void setTimeScale(float scale);

    // ---- the scene being played, and the application
    /// Loads `scene` at the start of the next frame, in place of any load asked for before it (the
    /// game asks by name or build index: `loadScene` of engine/scene/Scenes.h).
    void loadScene(SceneLoad scene);
    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const { return sceneIndex_; }
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // ---- services
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    void setStore(SettingsStore* store) { store_ = store; }
    SettingsStore& store();
    bool hasStore() const { return store_ != nullptr; }
    void setEventSink(EventSink* sink) { sink_ = sink; }
    /// Reports an event to the trace (nothing happens without a sink).
    void emit(std::string_view name, std::initializer_list<TraceField> fields);
    /// The debug log; `from` names the object whose behaviour wrote the message.
    void log(std::string_view message, const Object* from = nullptr);
    /// The most recent log lines, for tests and tools.
    const std::vector<std::string>& logLines() const { return logLines_; }
    /// Two colliders began to touch in this fixed step: both sides hear of it right after the step,
    /// if both are still there then.
    void reportContact(const ContactEvent& event) { contactEvents_.push_back(event); }
    /// The world's one T (physics, navigation, what a class keeps for the world), made on first use
    /// (from the world when T is made from one) and kept until the world ends, so that no state
    /// outlives its world; a WorldSystem joins its phase as it is made.
    template <class T>
    T& service() {
        if (T* found = findService<T>()) return *found;
        return makeService<T>();
    }
    /// The world's T if it has been made, else nullptr; never makes one.
    template <class T>
    T* findService() const {
        for (const Service& each : services_)
            if (*each.type == typeid(T)) return static_cast<T*>(each.object);
        return nullptr;
    }
    /// Adds a system that is made with more than the world (a host's own) to its phase. Added while
    /// systems run, it takes its first turn this frame when its phase is still to come, else the next.
    void addSystem(std::unique_ptr<WorldSystem> system);

private:
    friend class Object;
    friend class Component;
    friend class ObjectRef;
    friend void detail::reportDeadComponent(const ComponentRefBase& handle, std::string_view className);

    // ---- what objects and components tell their world
    void componentAdded(Object& object, Component& component);
    void activationChanged(Object& object);
    void enabledChanged(Component& component);
    /// True the first time a dead handle to this target is used since the scene loaded, so that a
    /// behaviour touching a gone object every frame reports it once, not sixty times a second.
    bool firstDeadUse(const ObjectRef& target, ComponentId component);

    struct Service {
        const std::type_info* type;
        void* object;
        std::shared_ptr<void> owner;  // empty for a system: systems_ owns it
    };
    template <class T>
    T& makeService() {
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, World&>)
            made = std::make_unique<T>(*this);
        else
            made = std::make_unique<T>();
        T& service = *made;
        if constexpr (std::is_base_of_v<WorldSystem, T>) {
            services_.push_back({&typeid(T), &service, nullptr});
            addSystem(std::move(made));
        } else {
            services_.push_back({&typeid(T), &service, std::shared_ptr<void>(std::move(made))});
        }
        return service;
    }

    Object& allocate(std::string name);
    Object& cloneTree(const Object& original, Object* parent,
                      std::vector<std::pair<const Object*, Object*>>& map,
                      std::vector<std::pair<ComponentId, ComponentId>>& componentMap);
    void remapReferences(Component& component, const std::vector<std::pair<const Object*, Object*>>& map,
                         const std::vector<std::pair<ComponentId, ComponentId>>& componentMap);
    void refreshLive(Object& object);
    void free(const std::vector<Object*>& roots);
    Component* firstActiveOf(const ComponentClass& componentClass) const;
    Component* firstActiveMatching(const std::function<bool(Component&)>& matches) const;

    void applyPendingSceneLoad();
    void runSystems(SystemPhase first, SystemPhase last);
    void runFixedSteps();
    void deliverContacts();
    void deliver(Object& object, const Contact& contact, bool trigger);
    bool colliderLive(const Object& object, ComponentId collider) const;
    void runInputStep();
    void runPosted();
    bool runSuspended();
    void destroyPendingObjects();

    ObjectPool pool_;
    ObjectLifecycle lifecycle_;
    std::vector<ContactEvent> contactEvents_;
    std::vector<Object*> pendingDestroy_;
    std::vector<std::function<void()>> posted_;
    std::array<std::vector<std::unique_ptr<WorldSystem>>, kSystemPhases> systems_;
    std::vector<Service> services_;

    std::uint64_t frame_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float timeScale_ = 1;
    double fixedStepDue_ = 0;  // game time not yet stepped
    std::uint64_t fixedSteps_ = 0;
    bool suspended_ = false;
    std::vector<std::pair<std::string, HeldInput>> holds_;
    ComponentId nextComponentId_ = 1;

    std::string sceneName_;
    int sceneIndex_ = -1;
    std::optional<SceneLoad> pendingScene_;
    int building_ = 0;
    std::vector<Object*> builtObjects_;
    bool quitRequested_ = false;

    Random random_;
    Scheduler scheduler_;
    SettingsStore* store_ = nullptr;
    EventSink* sink_ = nullptr;
    std::vector<std::string> logLines_;
    std::unordered_set<std::uint64_t> reportedDead_;
};

}  // namespace dash
