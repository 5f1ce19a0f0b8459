#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace dash {

/// Named timed calls and suspended routines, due at absolute game times. Both belong to an
/// object and end with it; neither cares whether its behaviour is switched on.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    /// Who owns an entry: the object (liveness) and the behaviour (cancel by name).
    struct Owner {
        ObjectRef object;
        ComponentId behaviour = 0;
    };

    /// A call once, `delay` game seconds from now.
    void callAfter(Owner owner, std::string name, double now, std::uint64_t frame, float delay,
                   std::function<void()> call);
    /// A call at now + delay, then every `interval` seconds at absolute times (no drift).
    void callRepeating(Owner owner, std::string name, double now, std::uint64_t frame, float delay,
                       float interval, std::function<void()> call);
    /// Drops every pending call of that name on that behaviour.
    void cancel(ComponentId behaviour, std::string_view name);
    /// True while the behaviour has a pending call of that name.
    bool pending(ComponentId behaviour, std::string_view name) const;
    /// Runs a routine's first step now; it then waits on the schedule.
    void startRoutine(World& world, Owner owner, Routine routine);
    /// Puts a suspended routine on the schedule.
    void wake(std::coroutine_handle<Routine::promise_type> handle, double now, std::uint64_t frame,
              float seconds, bool nextFrameOnly);
    /// Ends every routine and call of one behaviour (a spawner switched off drops its wave).
    void stopAll(ComponentId behaviour);

    /// Runs everything due by `now`, in due-time order; what becomes due while this runs with a
    /// zero wait waits for the next frame.
    void runDue(double now, std::uint64_t frame);
    /// Ends every routine and call.
    void clear();
    /// Ends the routines and calls of objects that are gone.
    void dropDead();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        double due = 0;
        std::uint64_t sequence = 0;
        std::uint64_t readyFrame = 0;
        Owner owner;
        std::string name;
        std::function<void()> call;
        double firstDue = 0;
        double interval = 0;
        std::uint64_t repeats = 0;
        bool repeating = false;
        std::coroutine_handle<> routine;
        bool cancelled = false;
    };
    void push(Entry entry);
    Entry pop();
    static bool later(const Entry& a, const Entry& b);
    static bool ownerGone(const Entry& entry);
    static void discard(Entry& entry);
    void resume(Entry& entry);

    std::vector<Entry> entries_;
    // Due but waiting for the next frame, set aside while a pass runs.
    std::vector<Entry> notYet_;
    std::uint64_t nextSequence_ = 0;
    bool running_ = false;
    std::uint64_t runningFrame_ = 0;
    double runningNow_ = 0;
};

}  // namespace dash
