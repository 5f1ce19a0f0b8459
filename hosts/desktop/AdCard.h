#pragma once

#include "hosts/common/Session.h"

namespace dash {

class World;
class UiFonts;

/// Inside an ImGui frame: while the simulated advertising service shows an advertisement, a
/// full-screen card with its countdown and, for a rewarded video, a close control (closing early
/// is a skip, told to `note` for a recording); for a moment after a rewarded video watched to its end,
/// a notice that the reward came. Returns true while the card covers the screen.
bool drawAdCard(World& world, const UiFonts& fonts, const HostInputNote& note = {});

}  // namespace dash
