#pragma once

#include <cstddef>
#include <cstdint>

namespace dash {

class World;

/// Where an engine system takes its turn in the frame. Phases run in this order every frame,
/// whatever order their systems joined in; systems of one phase run in the order they joined.
enum class SystemPhase : std::uint8_t {
    Physics,       ///< step 3: once a frame, before the fixed steps (a system's `fixedStep` runs in them)
    Navigation,    ///< step 3: agents move on the navigation mesh, after the bodies of this frame
    Animation,     ///< step 3: poses for this frame's game time
    Advertising,   ///< step 3: what the advertising service reports (ready, started, finished)
    Host,          ///< step 3: the host's own bookkeeping
    InputArrives,  ///< step 4, the input step begins: what the host reported since the last frame becomes
                   ///< what the game sees (engine/input's `Input`)
    Input,         ///< step 4, the input step: the host's new input has arrived; fingers reach their
                   ///< controls, held controls repeat, before the actions the host posted
};
inline constexpr std::size_t kSystemPhases = static_cast<std::size_t>(SystemPhase::Input) + 1;

/// An engine service that takes part in the frame (physics, navigation, animation, advertising).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Where in the frame the system runs (see `SystemPhase`).
    virtual SystemPhase phase() const = 0;
    /// The system's turn in the frame: advance by the game time that passed.
    virtual void simulate(World& /*world*/, float /*gameDeltaSeconds*/) {}
    /// One fixed step of World::kFixedStep game time (step 3, after the Physics phase); contacts it
    /// reports with World::reportContact are delivered right after it.
    virtual void fixedStep(World& /*world*/) {}
    /// After a scene load has been applied.
    virtual void sceneLoaded(World& /*world*/) {}
    /// True while the system keeps the game waiting (an advertisement over the whole screen): the
    /// world's frames then run only such systems, on their own clock, and the game gets no time, no
    /// physics and no input.
    virtual bool holdsTheGame() const { return false; }
    /// A held frame drops what the host reported meanwhile (see `World::hold`).
    virtual void inputDropped(World& /*world*/) {}
    /// The last moment of an ordinary frame, after the destroyed objects are freed.
    virtual void frameEnded(World& /*world*/) {}
};

}  // namespace dash
