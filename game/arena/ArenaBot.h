#pragma once

#include <cstdint>
#include <memory>

#include "game/runner/Bot.h"

namespace dash {

/// The arena bot: it turns towards the nearest threat with the on-screen joystick and holds the fire
/// control while it is on target; with no enemy close it shoots gifts and money. Now and then its
/// attention lapses (drawn from its own generator seeded with `seed`, as often as `skill` says), so that it
/// is overrun and games end. After a game over it presses RESTART. It does nothing outside the arena.
std::unique_ptr<Bot> makeArenaBot(std::uint32_t seed, BotSkill skill = {});

/// The heading (degrees about y, 0 along +z, 90 along +x) that lines up a gun `gunOffset` to the right
/// of the character's centre with a target `toTarget` away on the ground; the straight heading when the
/// target is closer than the gun's offset.
float aimHeading(float toTargetX, float toTargetZ, float gunOffset);

}  // namespace dash
