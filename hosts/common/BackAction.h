#pragma once

namespace dash {

class World;

/// What the way back (Escape, a phone's back key) did.
enum class BackOutcome { Clicked, AskToQuit, Nothing };

/// The screen's way back, as the scene declares it: clicks the first live, clickable button marked
/// `closesPanel`, else the first marked `goesBack`; on the opening scene (the main menu) without
/// either, the host asks the player whether to quit.
BackOutcome goBack(World& world);

/// The way back as the player takes it: over an advertisement it closes a rewarded video (a skip) and
/// leaves a full-screen one to run out (Nothing); else goBack.
BackOutcome takeWayBack(World& world);

/// While an advertisement covers the screen the game is held and its input dropped, so the way back
/// acts on the advertisement at once instead of joining the next frame: true then (a rewarded video
/// closes, a full-screen one runs out), false when none shows.
bool wayBackOverAdvertisement(World& world);

}  // namespace dash
