/*
 * Keeps timed calls and suspended routines in one binary heap, ordered by due time and then by the
 * order they were added. Callers pass in the time and frame, as no clock is kept here. A frame's
 * pass takes entries off the front while they are due, drops the cancelled and the ownerless, and
 * sets aside those that must wait for a later frame. Cancelling just flags an entry; it leaves the
 * heap when it is popped or swept. A routine's handle passes from the heap to the running
 * coroutine, and comes back when the routine waits again.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::clear() {
    for (Entry& entry : entries_)
        discard(entry);
    entries_.clear();
}

// The standard heap functions keep the greatest element in front, so comparing backwards puts the
// earliest there. Equal due times fall back on the sequence number, so that calls due together run
// in the order they were added.
bool Scheduler::later(const Entry& a, const Entry& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.sequence > b.sequence;
}

bool Scheduler::ownerGone(const Entry& entry) {
    return entry.owner.object.get() == nullptr;
}

// A coroutine handle frees nothing by itself, so an entry dropped without this would leak its
// frame. Clearing the handle makes a second discard harmless.
void Scheduler::discard(Entry& entry) {
    if (entry.routine) entry.routine.destroy();
    entry.routine = {};
}

void Scheduler::push(Entry entry) {
    entry.sequence = nextSequence_++;
    // Something made due now while due entries run waits for the next frame: a zero wait never
    // ends in the frame that began it, and a loop of zero waits cannot stall the frame.
    if (running_ && entry.due <= runningNow_)
        entry.readyFrame = std::max(entry.readyFrame, runningFrame_ + 1);
    entries_.push_back(std::move(entry));
    std::push_heap(entries_.begin(), entries_.end(), later);
}

Scheduler::Entry Scheduler::pop() {
    std::pop_heap(entries_.begin(), entries_.end(), later);
    Entry entry = std::move(entries_.back());
    entries_.pop_back();
    return entry;
}

// A negative delay counts as zero: at time 10 a delay of -1 is due at 10. With readyFrame at the
// current frame, a call made before the pass can still run in that pass, while push() holds back
// one made during it.
void Scheduler::callAfter(Owner owner, std::string name, double now, std::uint64_t frame, float delay,
                          std::function<void()> call) {
    Entry entry;
    entry.due = now + std::max(0.0, static_cast<double>(delay));
    entry.readyFrame = frame;
    entry.owner = owner;
    entry.name = std::move(name);
    entry.call = std::move(call);
    push(std::move(entry));
}

void Scheduler::callRepeating(Owner owner, std::string name, double now, std::uint64_t frame, float delay,
                              float interval, std::function<void()> call) {
    Entry entry;
    entry.due = now + std::max(0.0, static_cast<double>(delay));
    entry.firstDue = entry.due;
    entry.interval = static_cast<double>(interval);
    entry.repeating = true;
    entry.readyFrame = frame;
    entry.owner = owner;
    entry.name = std::move(name);
    entry.call = std::move(call);
    push(std::move(entry));
}

// Sets a flag instead of erasing, which would break the heap order. The entry still counts in
// size() until then. Routines have no name to match and are passed over.
void Scheduler::cancel(ComponentId behaviour, std::string_view name) {
    // Entries set aside for the next frame during a pass are pending too.
    for (auto* list : {&entries_, &notYet_})
        for (Entry& entry : *list)
            if (!entry.routine && entry.owner.behaviour == behaviour && entry.name == name)
                entry.cancelled = true;
}

bool Scheduler::pending(ComponentId behaviour, std::string_view name) const {
    auto matches = [&](const Entry& entry) {
        return !entry.cancelled && !entry.routine && entry.owner.behaviour == behaviour && entry.name == name;
    };
    return std::any_of(entries_.begin(), entries_.end(), matches) ||
           std::any_of(notYet_.begin(), notYet_.end(), matches);
}

// Unlike cancel(), this takes routines too; their frames are destroyed when the flagged entries
// are discarded.
void Scheduler::stopAll(ComponentId behaviour) {
    for (auto* list : {&entries_, &notYet_})
        for (Entry& entry : *list)
            if (entry.owner.behaviour == behaviour) entry.cancelled = true;
}

void Scheduler::startRoutine(World& world, Owner owner, Routine routine) {
    auto handle = routine.release();
    if (!handle) return;
    // The promise must know its world and owner before the first resume, since the routine may
    // reach a wait in that step and wake() reads the owner back from it.
    handle.promise().world = &world;
    handle.promise().owner = owner.object;
    handle.promise().behaviour = owner.behaviour;
    handle.resume();
    // The final suspend keeps a finished frame alive, so it has to be destroyed here. An
    // unfinished one has been scheduled by its wait.
    if (handle.done()) handle.destroy();
}

void Scheduler::wake(std::coroutine_handle<Routine::promise_type> handle, double now, std::uint64_t frame,
                     float seconds, bool nextFrameOnly) {
    Entry entry;
    const bool zeroWait = nextFrameOnly || seconds <= 0.f;
    // A zero wait begun in frame 7 is due at once but ready from frame 8; a wait of 2 seconds
    // begun at time 10 is due at 12, in whichever frame gets there.
    entry.due = zeroWait ? now : now + static_cast<double>(seconds);
    entry.readyFrame = zeroWait ? frame + 1 : frame;
    entry.owner = {handle.promise().owner, handle.promise().behaviour};
    entry.routine = handle;
    push(std::move(entry));
}

void Scheduler::resume(Entry& entry) {
    auto handle = entry.routine;
    // The handle leaves this entry first, because the routine may wait again while it runs and so
    // be put in a new entry.
    entry.routine = {};
    handle.resume();
    if (handle.done()) handle.destroy();
}

void Scheduler::runDue(double now, std::uint64_t frame) {
    running_ = true;
    runningNow_ = now;
    runningFrame_ = frame;
    notYet_.clear();
    while (!entries_.empty() && entries_.front().due <= now) {
        // Taken out of the heap by value, as the call or routine may add entries and move the
        // vector's storage.
        Entry entry = pop();
        if (entry.cancelled || ownerGone(entry)) {
            discard(entry);
            continue;
        }
        if (entry.readyFrame > frame) {
            // Put back at once, a due entry would return to the front and this loop would never
            // end.
            notYet_.push_back(std::move(entry));
            continue;
        }
        if (entry.routine) {
            resume(entry);
            continue;
        }
        if (entry.repeating) {
            // Rescheduled before the call, so that the call may cancel its own name.
            Entry next;
            next.owner = entry.owner;
            next.name = entry.name;
            next.call = entry.call;
            next.repeating = true;
            next.firstDue = entry.firstDue;
            next.interval = entry.interval;
            next.repeats = entry.repeats + 1;
            if (entry.interval > 0) {
                // Absolute due times: a short interval may catch up within one frame, but the
                // k-th call is always at firstDue + k * interval, so nothing drifts.
                next.due = entry.firstDue + static_cast<double>(next.repeats) * entry.interval;
                next.readyFrame = frame;
            } else {
                // An interval of zero or less means one call per frame.
                next.due = now;
                next.readyFrame = frame + 1;
            }
            // Added without push(), which would hold a due repeat back until the next frame and so
            // prevent the catching up.
            entries_.push_back(std::move(next));
            entries_.back().sequence = nextSequence_++;
            std::push_heap(entries_.begin(), entries_.end(), later);
        }
        entry.call();
    }
    // These keep their old sequence numbers, and so their place among entries due at the same
    // time.
    for (Entry& entry : notYet_) {
        entries_.push_back(std::move(entry));
        std::push_heap(entries_.begin(), entries_.end(), later);
    }
    notYet_.clear();
    running_ = false;
}

void Scheduler::dropDead() {
    auto gone = std::remove_if(entries_.begin(), entries_.end(), [](Entry& entry) {
        if (!entry.cancelled && !ownerGone(entry)) return false;
        // Done before the entry is overwritten or erased, while its routine handle can still be
        // reached.
        discard(entry);
        return true;
    });
    if (gone == entries_.end()) return;
    entries_.erase(gone, entries_.end());
    // Removing from the middle breaks the heap order, so it is rebuilt.
    std::make_heap(entries_.begin(), entries_.end(), later);
}

}  // namespace dash
