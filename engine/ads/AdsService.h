#pragma once

#include <string_view>

#include "engine/core/ObjectRef.h"

namespace dash {

class AdsListener;
class World;

/// The advertising service as the game sees it: named placements that load by themselves and
/// can be shown once ready, with every outcome reported to the registered listeners.
class AdsService {
public:
    virtual ~AdsService() = default;
    /// Adds a listener; it is called only while `owner` lives, so a destroyed object is never touched.
    virtual void addListener(AdsListener& listener, ObjectRef owner) = 0;
    /// Stops calling a listener (unknown listeners are ignored).
    virtual void removeListener(AdsListener& listener) = 0;
    /// Starts the service for one game identifier; placements begin to load. Repeating it is harmless.
    virtual void initialize(std::string_view gameId, bool testMode) = 0;
    /// True when the placement has an advertisement loaded and nothing else is showing.
    virtual bool isReady(std::string_view placement) = 0;
    /// The same answer, asked by a screen that shows whether a control can be used: not a request,
    /// so nothing is reported.
    virtual bool canShow(std::string_view placement) const = 0;
    /// Shows a ready placement; anything else is reported through the error callback.
    virtual void show(std::string_view placement) = 0;

protected:
    AdsService() = default;
    AdsService(const AdsService&) = default;
    AdsService& operator=(const AdsService&) = default;
};

/// The world's advertising service (the simulated one: hosts drive it), made on first use.
AdsService& adsOf(World& world);
/// The world's advertising service if it has been made, else nullptr.
AdsService* adsIfMade(const World& world);

}  // namespace dash
