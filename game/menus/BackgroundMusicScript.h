#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Keeps exactly one background-music object alive across every scene load.
class BackgroundMusicScript : public Behaviour {
    DASH_COMPONENT(BackgroundMusicScript, Behaviour)

    /// The one music behaviour of `world` that survives scene loads, or nullptr. The instance
    /// belongs to its world, so a new world starts without one.
    static BackgroundMusicScript* Instance(const World& world);

protected:
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace dash
