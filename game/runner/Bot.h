#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace dash {

class World;

/// A stand-in player: it looks at the screen (the character, what lies ahead on the track, the labels)
/// and acts only through the player's inputs (tilt, the on-screen joystick, button clicks).
class Bot {
public:
    virtual ~Bot();
    /// Looks and acts; call once before each frame.
    virtual void beforeFrame(World& world) = 0;
    /// One line per run so far: distance, coins and how it ended.
    virtual std::string account() const = 0;
};

/// How well a bot plays.
struct BotSkill {
    /// Lapses of attention a minute (hands still for a moment; one in sixteen is a wild swerve instead);
    /// 0 never lapses. The default is a fair player who lapses about once in 75 seconds.
    double lapsesPerMinute = 0.8;
};

/// The runner bot: it heads for pickups and away from obstacles, and makes mistakes now and then
/// (drawn from its own generator seeded with `seed`, as often as `skill` says) so that runs end.
std::unique_ptr<Bot> makeBot(World& world, std::uint32_t seed, BotSkill skill = {});

}  // namespace dash
