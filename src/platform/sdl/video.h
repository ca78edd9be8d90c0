#pragma once
#include <string>

// Starts SDL's video system once for the process, on a display a person
// can see: the one SDL picks in its own order (X11 where DISPLAY is set,
// through XWayland too; Wayland where it is the only one), or the one that
// SDL_VIDEODRIVER names. Never one of SDL's invisible drivers (dummy,
// offscreen), which would run the program with nothing to see. With
// allow_screensaver the screen may blank while the windows show; it holds
// for the process, set by the first call. False, with the reason, when no
// display can be had.
bool start_video(bool allow_screensaver, std::string* reason);
