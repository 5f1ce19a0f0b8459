#pragma once

#include <string_view>

#include "engine/ads/AdResult.h"

namespace dash {

/// What the advertising service tells the game, always on the main thread inside the frame.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    /// A placement has an advertisement loaded and can be shown.
    virtual void onAdReady(std::string_view placement) = 0;
    /// Something went wrong (initialisation, a load without fill, a show that could not start).
    virtual void onAdError(std::string_view message) = 0;
    /// A placement's advertisement is now on screen.
    virtual void onAdStarted(std::string_view placement) = 0;
    /// A placement's advertisement has left the screen, watched, skipped or broken off.
    virtual void onAdFinished(std::string_view placement, AdResult result) = 0;

protected:
    AdsListener() = default;
    AdsListener(const AdsListener&) = default;
    AdsListener& operator=(const AdsListener&) = default;
};

}  // namespace dash
