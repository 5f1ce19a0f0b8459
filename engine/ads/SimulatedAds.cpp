/*
 * Runs each placement through a cycle of empty, loading, ready and showing, timed by the world's
 * unscaled clock. Requests such as show change state at once but only queue their callbacks;
 * simulate, run once per advertising phase, ends a show that is due, settles finished loads and
 * then delivers the queue. At most one advertisement shows at a time, held in showing_, which also
 * decides whether the game waits. Ending a show starts the next load of the same placement, so
 * after initialisation the cycle keeps itself going while there is fill.
 */
#include "engine/ads/SimulatedAds.h"

#include <algorithm>
#include <memory>

#include "engine/ads/AdsListener.h"

namespace dash {

SimulatedAds::SimulatedAds(World& world) : world_(world) {
    placements_.push_back({kVideo});
    placements_.push_back({kRewardedVideo});
}

void SimulatedAds::addListener(AdsListener& listener, ObjectRef owner) {
    // Registering a listener again only replaces its owner, so it still gets each callback once.
    for (Listener& entry : listeners_)
        if (entry.listener == &listener) {
            entry.owner = owner;
            return;
        }
    listeners_.push_back({&listener, owner});
}

void SimulatedAds::removeListener(AdsListener& listener) {
    std::erase_if(listeners_, [&](const Listener& entry) { return entry.listener == &listener; });
}

void SimulatedAds::initialize(std::string_view gameId, bool testMode) {
    // Traced before the check, so an attempt with an empty identifier shows in the trace too.
    world_.emit("ad.init", {{"gameId", std::string(gameId)}, {"testMode", testMode}});
    if (gameId.empty()) {
        reportError("cannot initialise advertising: the game identifier is empty (set it on the scene)");
        return;
    }
    gameId_ = gameId;
    testMode_ = testMode;
    // A second initialisation (every scene start does one) keeps what is loaded or showing.
    if (initialized_) return;
    initialized_ = true;
    for (Placement& each : placements_)
        startLoad(each);
}

bool SimulatedAds::isReady(std::string_view name) {
    // The answer is canShow's; this one also leaves a request in the trace, which is why it is not
    // const.
    const bool ready = canShow(name);
    world_.emit("ad.request", {{"placement", std::string(name)}, {"ready", ready}});
    return ready;
}

bool SimulatedAds::canShow(std::string_view name) const {
    const auto found = std::find_if(placements_.begin(), placements_.end(),
                                    [&](const Placement& each) { return each.name == name; });
    return initialized_ && found != placements_.end() && found->state == State::Ready && !showing_;
}

void SimulatedAds::show(std::string_view name) {
    Placement* found = placement(name);
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (!initialized_) return reportError("cannot show " + quoted + ": advertising is not initialised");
    if (!found) return reportError("cannot show " + quoted + ": there is no such placement");
    // Tested before the placement's own state, so a second show of the same placement is reported
    // as being on screen and not as unready.
    if (showing_)
        return reportError("cannot show " + quoted + ": \"" + showing_->placement + "\" is on screen");
    if (found->state != State::Ready) return reportError("cannot show " + quoted + ": it is not ready");
    found->state = State::Showing;
    showing_ = ShowingAd{std::string(name), showSeconds_, name == kRewardedVideo};
    // The end is a fixed point in unscaled time, because the game is held while the advertisement
    // shows.
    showEndsAt_ = now() + static_cast<double>(showSeconds_);
    queue_.push_back({Kind::Started, std::string(name)});
}

void SimulatedAds::setFill(bool fill) {
    fill_ = fill;
    // Loads under way are left alone: simulate looks at fill_ when their time is up, so the
    // setting at that moment decides the outcome.
    for (Placement& each : placements_) {
        if (fill && initialized_ && each.state == State::Empty) startLoad(each);
        if (!fill && each.state == State::Ready) each.state = State::Empty;
    }
}

void SimulatedAds::finishCurrent(AdResult result) {
    if (!showing_) {
        world_.log("ads: no advertisement is on screen to end as " + std::string(adResultName(result)));
        return;
    }
    endShow(result);
}

void SimulatedAds::setTimings(float loadSeconds, float showSeconds) {
    // New durations apply from the next load or show; those already running keep the end times
    // they were given.
    loadSeconds_ = std::max(0.f, loadSeconds);
    showSeconds_ = std::max(0.f, showSeconds);
}

void SimulatedAds::simulate(World& /*world*/, float /*gameDeltaSeconds*/) {
    const double at = now();
    if (showing_) {
        // A 5 second show begun at 10 has 3 seconds left at 12, and ends as Finished in the first
        // frame at or after 15.
        showing_->secondsLeft = static_cast<float>(std::max(0.0, showEndsAt_ - at));
        if (at >= showEndsAt_) endShow(AdResult::Finished);
    }
    for (Placement& each : placements_) {
        if (each.state != State::Loading || at < each.readyAt) continue;
        if (fill_) {
            each.state = State::Ready;
            queue_.push_back({Kind::Ready, std::string(each.name)});
        } else {
            each.state = State::Empty;
            queue_.push_back({Kind::Error, "no advertisement to fill \"" + std::string(each.name) + "\""});
        }
    }
    // A listener may show or end an advertisement from a callback: that waits for the next frame.
    std::vector<Callback> due;
    // The queue is emptied before delivery because a callback may push to queue_, which could
    // reallocate it under a loop that was reading it.
    due.swap(queue_);
    for (const Callback& callback : due)
        deliver(callback);
}

SimulatedAds::Placement* SimulatedAds::placement(std::string_view name) {
    for (Placement& each : placements_)
        if (each.name == name) return &each;
    return nullptr;
}

double SimulatedAds::now() const {
    return world_.unscaledTime();
}

void SimulatedAds::startLoad(Placement& each) {
    each.state = State::Loading;
    each.readyAt = now() + static_cast<double>(loadSeconds_);
}

void SimulatedAds::endShow(AdResult result) {
    // Copied first, since the reset below destroys the string it comes from.
    const std::string name = showing_->placement;
    lastEnded_ = EndedAd{name, showing_->rewarded, result, now()};
    // Cleared before the callback is queued, so a listener told of the end can already show
    // another placement that is ready.
    showing_.reset();
    if (Placement* found = placement(name)) {
        if (fill_)
            startLoad(*found);
        else
            found->state = State::Empty;
    }
    queue_.push_back({Kind::Finished, name, result});
}

void SimulatedAds::reportError(std::string message) {
    // The log gets the message at once, the listeners at the next delivery. Logging comes first
    // because the move below gives the text away.
    world_.log("ads: " + message);
    queue_.push_back({Kind::Error, std::move(message)});
}

void SimulatedAds::deliver(const Callback& callback) {
    if (callback.kind == Kind::Started) world_.emit("ad.started", {{"placement", callback.text}});
    if (callback.kind == Kind::Finished)
        world_.emit("ad.finished",
                    {{"placement", callback.text}, {"result", std::string(adResultName(callback.result))}});
    // Listeners may add or remove entries while being called, so the loop walks a copy; one added
    // now hears only later callbacks.
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& entry : snapshot) {
        // A listener removed by an earlier call of this round, or whose object is gone, hears nothing.
        const bool registered = std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& each) {
            return each.listener == entry.listener;
        });
        // Both checks come before the raw listener pointer is used: it may point to an object that
        // an earlier call destroyed.
        if (!registered || !entry.owner.alive()) continue;
        switch (callback.kind) {
            case Kind::Ready:
                entry.listener->onAdReady(callback.text);
                break;
            case Kind::Error:
                entry.listener->onAdError(callback.text);
                break;
            case Kind::Started:
                entry.listener->onAdStarted(callback.text);
                break;
            case Kind::Finished:
                entry.listener->onAdFinished(callback.text, callback.result);
                break;
        }
    }
}

AdsService& adsOf(World& world) {
    return world.service<SimulatedAds>();
}

// Never creates the service, so asking has no side effect on a world that shows no advertisements.
AdsService* adsIfMade(const World& world) {
    return world.findService<SimulatedAds>();
}

}  // namespace dash
