/*
 * Forwards a behaviour's timing, logging and lookup calls to the world of the object that carries
 * it. Most helpers ask worldOf first, so that outside a world the scheduling and logging calls
 * drop their work and the queries answer 0, false or nullptr. Timed calls and routines go to the
 * world's scheduler under the object's ref and the component id, and that id alone is enough to
 * cancel or query them.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

namespace {
// A behaviour that is not in a world (a stand-in) has nothing to schedule or log into.
World* worldOf(const Behaviour& behaviour) {
    // attached() has to be asked first, because object() on a detached component stops a debug
    // build.
    return behaviour.attached() && behaviour.object().inWorld() ? &behaviour.world() : nullptr;
}
}  // namespace

float Behaviour::deltaTime() const {
    World* world = worldOf(*this);
    return world ? world->deltaTime() : 0.f;
}

void Behaviour::callAfter(std::string name, float delay, std::function<void()> call) {
    if (World* world = worldOf(*this))
        world->scheduler().callAfter({object().ref(), id()}, std::move(name), world->time(), world->frame(),
                                     delay, std::move(call));
}

void Behaviour::callRepeating(std::string name, float delay, float interval, std::function<void()> call) {
    if (World* world = worldOf(*this))
        world->scheduler().callRepeating({object().ref(), id()}, std::move(name), world->time(),
                                         world->frame(), delay, interval, std::move(call));
}

void Behaviour::cancel(std::string_view name) {
    if (World* world = worldOf(*this)) world->scheduler().cancel(id(), name);
}

bool Behaviour::calling(std::string_view name) const {
    World* world = worldOf(*this);
    return world && world->scheduler().pending(id(), name);
}

// Outside a world the routine reaches no scheduler and is dropped with the parameter.
void Behaviour::start(Routine routine) {
    if (World* world = worldOf(*this))
        world->scheduler().startRoutine(*world, {object().ref(), id()}, std::move(routine));
}

void Behaviour::stopRoutines() {
    if (World* world = worldOf(*this)) world->scheduler().stopAll(id());
}

void Behaviour::log(std::string_view message) const {
    if (World* world = worldOf(*this)) world->log(message, &object());
}

void Behaviour::log(float number) const {
    log(numberText(number));
}
// The cast picks the long long overload; a plain int would be ambiguous between float, double and
// long long.
void Behaviour::log(int number) const {
    log(numberText(static_cast<long long>(number)));
}
// Lands in the const char* overload. Without that one the pointer would convert to bool ahead of
// string_view, and this method would call itself without end.
void Behaviour::log(bool flag) const {
    log(flag ? "True" : "False");
}

Random& Behaviour::random() const {
    return world().random();
}

SettingsStore& Behaviour::store() const {
    return world().store();
}

Object* Behaviour::findObject(std::string_view name) const {
    World* world = worldOf(*this);
    return world ? world->find(name) : nullptr;
}

namespace detail {
// The promise's world must be set before a routine waits, since it is used here without a check.
void scheduleRoutine(std::coroutine_handle<Routine::promise_type> handle, float seconds, bool nextFrameOnly) {
    World& world = *handle.promise().world;
    world.scheduler().wake(handle, world.time(), world.frame(), seconds, nextFrameOnly);
}
}  // namespace detail

}  // namespace dash
