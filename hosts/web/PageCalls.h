#pragma once

// What the game calls on the page's side (hosts/web/library.js).
extern "C" {
/// Brings in what SDL2's browser audio needs from emscripten's runtime.
void dash_page_link_sdl_audio();
/// The game is ready for the first tap; it cannot start (why, for the cover).
void dash_page_ready();
void dash_page_failed(const char* why);
/// The first frame was drawn at this page time, in milliseconds.
void dash_page_first_frame(double at);

void dash_storage_open(const char* folder);
int dash_storage_ready();
void dash_storage_save();
int dash_storage_failed();
}
