#pragma once
#include <string>

// Starts SDL's video system once for the process, on a display a person
// can see: the one SDL picks in its own order (X11 where DISPLAY is set,
// through XWayland too; Wayland where it is the only one), or the one that
// SDL_VIDEODRIVER names. Never one of SDL's invisible drivers (dummy,
// offscreen), which would run the program with nothing to see. For a
// screensaver's foreign window (saver) only X11 will do, and the screen
// may blank while it shows, as the manager decides; the choice holds for
// the process, made by the first call. False, with the reason, when no
// display can be had.
bool start_video(bool saver, std::string* reason);
