#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dash {

/// Names one subscription of an event, for unsubscribing; 0 is none.
using ListenerId = std::uint64_t;

/// A typed event that listeners subscribe to. It holds a listener that does nothing from construction
/// on, so raising it never needs a check for listeners. A listener tied to a component is skipped once
/// that component (or its object) is gone. A copy of an event starts with no listeners of the original:
/// a copied behaviour is a new sender, and its copied children subscribe to it themselves.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() {
        subscribe([](Args...) {});
    }
    Event(const Event& /*other*/) : Event() {}
    Event& operator=(const Event& /*other*/) { return *this; }
    Event(Event&&) = delete;
    Event& operator=(Event&&) = delete;

    /// Adds a listener that is called for as long as it stays subscribed.
    ListenerId subscribe(Listener listener) { return add(std::move(listener), std::nullopt); }
    /// Adds a listener that is called only while `owner` (and its object) lives.
    ListenerId subscribe(Component& owner, Listener listener) {
        return add(std::move(listener), Ref<Component>(owner));
    }
    /// Removes one listener; an unknown id changes nothing.
    void unsubscribe(ListenerId id) {
        std::erase_if(state_->entries, [id](const Entry& entry) { return entry.id == id; });
    }
    /// How many listeners are subscribed, the do-nothing one included.
    std::size_t size() const { return state_->entries.size(); }

    /// Calls every listener subscribed when the raise began, in subscription order. A listener may
    /// subscribe, unsubscribe or destroy the sender: the list is a snapshot and outlives the event.
    void raise(Args... args) const {
        const std::shared_ptr<State> keep = state_;
        const std::vector<Entry> snapshot = keep->entries;
        for (const Entry& entry : snapshot) {
            if (!stillSubscribed(*keep, entry.id)) continue;
            if (entry.owner && !entry.owner->alive()) continue;
            entry.listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id = 0;
        Listener listener;
        std::optional<Ref<Component>> owner;
    };
    struct State {
        std::vector<Entry> entries;
        ListenerId next = 1;
    };

    ListenerId add(Listener listener, std::optional<Ref<Component>> owner) {
        const ListenerId id = state_->next++;
        state_->entries.push_back({id, std::move(listener), std::move(owner)});
        return id;
    }
    // A listener unsubscribed by an earlier one in the same raise is not called.
    static bool stillSubscribed(const State& state, ListenerId id) {
        for (const Entry& entry : state.entries)
            if (entry.id == id) return true;
        return false;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace dash
