/*
 * Tests how an event calls its listeners, both alone and as a field of a behaviour in a World.
 * Raising passes the arguments on in the order of subscription, and a listener tied to a component
 * falls silent once that component's object is destroyed. The harder cases change things during a
 * raise: a listener destroys the sender, unsubscribes another or frees the event itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Registration.h"
#include "tests/support/Probe.h"

namespace dash {
namespace {

/// A behaviour that sends an event, as a health behaviour does.
class Sender : public Behaviour {
    DASH_COMPONENT(Sender, Behaviour)
    Event<int> changed;
};

TEST(Event, CallsListenersInOrderUntilTheyUnsubscribe) {
    struct Heard {
        char who;
        int number;
        std::string text;
        bool operator==(const Heard&) const = default;
    };
    Event<int, std::string> event;
    std::vector<Heard> heard;
    event.subscribe([&](int n, const std::string& s) { heard.push_back({'a', n, s}); });
    const ListenerId b = event.subscribe([&](int n, const std::string& s) { heard.push_back({'b', n, s}); });
    event.raise(1, "x");
    event.unsubscribe(b);
    event.unsubscribe(9999);  // unknown: nothing happens
    event.raise(2, "y");
    EXPECT_EQ(heard, (std::vector<Heard>{{'a', 1, "x"}, {'b', 1, "x"}, {'a', 2, "y"}}));
}

TEST(Event, HoldsADoNothingListenerFromConstruction) {
    Event<float> event;
    // The event counts its own do-nothing listener, so a size of 1 means that nobody has
    // subscribed.
    EXPECT_EQ(event.size(), 1u);
    event.raise(0.5f);  // no listener of ours: still fine
}

TEST(Event, ListenerWhoseObjectIsGoneIsNeverCalled) {
    World world;
    Object& enemy = world.create("enemy");
    Sender& sender = enemy.add<Sender>();
    Object& bar = world.create("bar");
    test::Probe& listener = bar.add<test::Probe>();
    int calls = 0;
    sender.changed.subscribe(listener, [&](int) { ++calls; });
    sender.changed.raise(1);
    world.destroy(bar);  // gone at once, freed at the end of the frame
    sender.changed.raise(2);
    world.runFrame(1.f / 60.f);
    sender.changed.raise(3);
    EXPECT_EQ(calls, 1);
}

TEST(Event, ACopiedBehaviourStartsWithoutTheOriginalsListeners) {
    World world;
    Object& original = world.create("enemy");
    Sender& sender = original.add<Sender>();
    int calls = 0;
    sender.changed.subscribe([&](int) { ++calls; });
    Object& copy = world.copy(original);
    copy.get<Sender>()->changed.raise(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(copy.get<Sender>()->changed.size(), 1u);
    sender.changed.raise(1);
    EXPECT_EQ(calls, 1);
}

TEST(Event, AListenerMayDestroyTheSenderOrUnsubscribeOthersWhileCalled) {
    World world;
    Object& enemy = world.create("enemy");
    Sender& sender = enemy.add<Sender>();
    test::Probe& onEnemy = enemy.add<test::Probe>();
    // 1: the first listener, 2: one on the destroyed enemy, 3: the third, 4: one unsubscribed meanwhile.
    std::vector<int> heard;
    // Declared ahead of the third listener, which captures it by reference, and filled in before
    // the raise, so that listener can remove the fourth before its turn.
    ListenerId later = 0;
    sender.changed.subscribe([&](int) {
        heard.push_back(1);
        world.destroy(enemy);
    });
    sender.changed.subscribe(onEnemy, [&](int) { heard.push_back(2); });
    sender.changed.subscribe([&](int) {
        heard.push_back(3);
        sender.changed.unsubscribe(later);
    });
    later = sender.changed.subscribe([&](int) { heard.push_back(4); });
    sender.changed.raise(1);
    world.runFrame(1.f / 60.f);  // the enemy is freed here
    // 2 is missing because the first listener destroyed its owner, 4 because the third
    // unsubscribed it within the same raise. 3 has no owner, so it runs although the sender is
    // already destroyed.
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));

    // An event that is freed outright by its own listener.
    auto owned = std::make_unique<Event<int>>();
    int after = 0;
    owned->subscribe([&](int) { owned.reset(); });
    owned->subscribe([&](int) { ++after; });
    owned->raise(1);
    EXPECT_EQ(owned, nullptr);
    // The raise reaches the second listener although the first has freed the event, so raise must
    // not rely on the event's own memory after a call.
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace dash
