#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Colour.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"

namespace dash {

class ConfettiSystem;

/// A burst of coloured paper pieces from its object's position: they fly out upwards, fall under gravity
/// slowed by the air, settle on the ground and vanish at the end of their lifetime. The pieces live in
/// the world, not on the object: a burst stays where it was made. Each burst draws from a generator of
/// its own, seeded from the component, so runs repeat and the game's random sequence is untouched.
class Confetti : public Component {
    DASH_COMPONENT(Confetti, Component)

    /// Pieces per burst.
    int count = 40;
    /// Starting speed of a piece, units per second (each piece gets 50 to 100 % of it).
    float speed = 6.f;
    /// Pieces fly out within this many degrees of straight up.
    float spread = 55.f;
    /// Seconds a piece lives (each piece 70 to 100 % of it).
    float lifetime = 2.5f;
    /// Downward acceleration, units per second squared.
    float gravity = 9.81f;
    /// Air drag per second: a piece flutters down at about gravity / drag.
    float drag = 2.5f;
    /// Side of a piece, units.
    float pieceSize = 0.2f;
    /// World height at which pieces come to rest.
    float ground = 0.f;
    /// The pieces' colours, "#RRGGBB" each, used in turn; empty: a party palette.
    std::vector<std::string> colours;
    /// Bursts by itself at the first step after it first becomes live, so that a copy of a template
    /// bursts where it is put (fields set right after adding the component still count).
    bool burstOnStart = true;

    static void describe(Fields<Confetti>& f) {
        f("count", &Confetti::count)("speed", &Confetti::speed)("spread", &Confetti::spread)(
            "lifetime", &Confetti::lifetime)("gravity", &Confetti::gravity)("drag", &Confetti::drag)(
            "pieceSize", &Confetti::pieceSize)("ground", &Confetti::ground)("colours", &Confetti::colours)(
            "burstOnStart", &Confetti::burstOnStart);
        f.op("Burst", &Confetti::burst);
    }

    /// One piece in flight, in world space.
    struct Piece {
        glm::vec3 position{0.f};
        glm::vec3 velocity{0.f};
        glm::quat turn{1.f, 0.f, 0.f, 0.f};
        glm::vec3 spinAxis{0.f, 1.f, 0.f};
        float spin = 0.f;  // radians per second
        float age = 0.f;
        float life = 1.f;
        Colour colour;
        bool resting = false;
    };

    Confetti() = default;
    /// A copy takes the authored fields, never the pieces in flight of the original.
    Confetti(const Confetti& other);

    /// Throws out `count` pieces from the object's position at the next frame's step (so that a copy
    /// placed right after it was made bursts where it was placed).
    void burst();
    const std::vector<Piece>& pieces() const { return pieces_; }
    /// True while pieces are in flight or a burst waits for the next step.
    bool bursting() const {
        return !pieces_.empty() || pendingBursts_ > 0 || (startPending_ && burstOnStart);
    }

protected:
    void onAttached() override;
    void onDetached() override;
    void onLiveChanged(bool live) override;

private:
    friend class ConfettiSystem;

    /// Advances the pieces by `seconds` of game time; false once none is left.
    bool step(float seconds);
    void throwPieces();
    Colour colourOf(std::size_t index) const;

    std::vector<Piece> pieces_;
    std::vector<Colour> palette_;
    bool reportedColour_ = false;
    int pendingBursts_ = 0;
    bool burstOnce_ = false;
    bool startPending_ = false;
    std::uint32_t seed_ = 0;
    ConfettiSystem* system_ = nullptr;
};

/// Steps every burst in flight, once a frame in game time: headless runs move the pieces exactly as the
/// window does.
class ConfettiSystem : public WorldSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Animation; }
    void simulate(World& world, float gameDeltaSeconds) override;
    /// Bursts with pieces in flight or waiting to be thrown.
    std::size_t activeBursts() const { return active_.size(); }

    // ---- used by Confetti
    void started(Confetti& confetti);
    void stopped(Confetti& confetti);

private:
    std::vector<Confetti*> active_;
};

}  // namespace dash
