#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdResult.h"
#include "engine/ads/AdsService.h"
#include "engine/core/World.h"

namespace dash {

class AdsListener;

/// The advertisement on screen, for a host that draws it.
struct ShowingAd {
    std::string placement;
    /// Real seconds until it ends by itself.
    float secondsLeft = 0.f;
    /// True for the rewarded placement (the card says so).
    bool rewarded = false;
};

/// How the last advertisement on screen ended, for a host that answers it (a reward to name).
struct EndedAd {
    std::string placement;
    bool rewarded = false;
    AdResult result = AdResult::Failed;
    /// Real time (World::unscaledTime) of the end.
    double at = 0;
};

/// An advertising service without a network: the placements "video" and "rewardedVideo" load in a
/// few real seconds, a show lasts a few real seconds of real time while the game's frame waits
/// (World::suspended), and every callback reaches the listeners in the advertising phase of a frame.
class SimulatedAds final : public WorldSystem, public AdsService {
public:
    /// The full-screen placement.
    static constexpr std::string_view kVideo = "video";
    /// The rewarded placement.
    static constexpr std::string_view kRewardedVideo = "rewardedVideo";
    /// Real seconds from initialisation (or the end of a show) until a placement is ready.
    static constexpr float kLoadSeconds = 3.f;
    /// Real seconds a show lasts when nobody ends it early.
    static constexpr float kShowSeconds = 5.f;

    explicit SimulatedAds(World& world);

    void addListener(AdsListener& listener, ObjectRef owner) override;
    void removeListener(AdsListener& listener) override;
    void initialize(std::string_view gameId, bool testMode) override;
    bool isReady(std::string_view placement) override;
    bool canShow(std::string_view placement) const override;
    void show(std::string_view placement) override;

    /// With fill off, ready placements are emptied and loads find nothing; on again, they reload.
    void setFill(bool fill);
    bool fill() const { return fill_; }
    /// Ends the advertisement on screen now with `result` (nothing happens when none shows).
    void finishCurrent(AdResult result);
    /// The viewer closed the advertisement before its end: a skip.
    void closeEarly() { finishCurrent(AdResult::Skipped); }
    /// The advertisement on screen, or nullptr.
    const ShowingAd* showing() const { return showing_ ? &*showing_ : nullptr; }
    /// The last advertisement that left the screen, or nullptr before the first.
    const EndedAd* lastEnded() const { return lastEnded_ ? &*lastEnded_ : nullptr; }
    /// Load and show durations in real seconds (tools and tests shorten them).
    void setTimings(float loadSeconds, float showSeconds);

    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    std::size_t listenerCount() const { return listeners_.size(); }

    SystemPhase phase() const override { return SystemPhase::Advertising; }
    /// Every placement covers the whole screen, as on a phone: the game waits while one shows.
    bool holdsTheGame() const override { return showing_.has_value(); }
    void simulate(World& world, float gameDeltaSeconds) override;

private:
    enum class State { Empty, Loading, Ready, Showing };
    struct Placement {
        std::string_view name;
        State state = State::Empty;
        double readyAt = 0;
    };
    struct Listener {
        AdsListener* listener = nullptr;
        ObjectRef owner;
    };
    enum class Kind { Ready, Error, Started, Finished };
    struct Callback {
        Kind kind;
        std::string text;
        AdResult result = AdResult::Failed;
    };

    Placement* placement(std::string_view name);
    double now() const;
    void startLoad(Placement& placement);
    void endShow(AdResult result);
    void deliver(const Callback& callback);
    void reportError(std::string message);

    World& world_;
    std::vector<Placement> placements_;
    std::vector<Listener> listeners_;
    std::vector<Callback> queue_;
    std::optional<ShowingAd> showing_;
    std::optional<EndedAd> lastEnded_;
    double showEndsAt_ = 0;
    float loadSeconds_ = kLoadSeconds;
    float showSeconds_ = kShowSeconds;
    bool fill_ = true;
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
};

}  // namespace dash
