#pragma once

namespace dash {

class World;

/// The app left the screen (a phone's home button; a window minimized or out of focus). The game's
/// frame is held as under an advertisement, sound pauses, and every value kept for a retry is saved
/// now: an app that is never brought back loses nothing. Twice in a row is once.
void leaveScreen(World& world);
/// Back on the screen: the game goes on where it was.
void returnToScreen(World& world);
/// The system is short of memory and may stop the app: every kept value is saved now.
void memoryLow(World& world);
/// True from leaveScreen to returnToScreen.
bool awayFromScreen(const World& world);

}  // namespace dash
