#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Keeps exactly one background-music object alive across every scene load.
class BackgroundMusicScript : public Behaviour {
    DASH_COMPONENT(BackgroundMusicScript, Behaviour)

    /// The one music behaviour that survives scene loads, or nullptr.
    static BackgroundMusicScript* Instance();

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    inline static Ref<BackgroundMusicScript> instance;
};

}  // namespace dash
