#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"

namespace dash::test {

/// A behaviour that writes every hook it hears into a shared journal, for order tests.
class Probe : public Behaviour {
    DASH_COMPONENT(Probe, Behaviour)

    std::vector<std::string>* journal = nullptr;
    std::string label = "probe";
    float marker = 0.f;

    static void describe(Fields<Probe>& f) { f("label", &Probe::label)("marker", &Probe::marker); }

    void note(const std::string& what) const {
        if (journal) journal->push_back(label + "." + what);
    }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onDestroy() override { note("destroy"); }

    using Behaviour::callAfter;
    using Behaviour::callRepeating;
    using Behaviour::cancel;
    using Behaviour::start;
};

/// Runs frames of a fixed length until the game time reaches `seconds` (or frames run out).
inline void runFor(World& world, double seconds, float dt = 1.f / 60.f) {
    const double end = world.time() + seconds;
    for (int guard = 0; world.time() < end - 1e-9 && guard < 1000000; ++guard)
        world.runFrame(dt);
}

}  // namespace dash::test
