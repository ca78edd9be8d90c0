#pragma once
#include <string>

// Starts SDL's video system once for the process, on a display a person
// can see: the one SDL picks in its own order (X11 where DISPLAY is set,
// through XWayland too; Wayland where it is the only one), or the one that
// SDL_VIDEODRIVER names. Never one of SDL's invisible drivers (dummy,
// offscreen), which would run the program with nothing to see. False, with
// the reason, when no display can be had.
bool start_video(std::string* reason);
