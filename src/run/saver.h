#pragma once
#include <string>

// Screensaver runs, as xscreensaver and the lockers that share its
// interface start them: the program draws into a window it is given and
// takes no keys; hueloom changes its effect by itself.

// Whether this run is one (--root or --window-id).
bool saver_mode();

// The window a screensaver run draws into: --window-id wins; else, with
// --root, the one XSCREENSAVER_WINDOW names, or the root window when it is
// not set.
struct saver_target {
  bool root = false;     // the root window of the display's default screen
  unsigned long id = 0;  // else this window
};

// The target for this run's options and the value of XSCREENSAVER_WINDOW
// (null when not set). False, with the reason, when the variable is set but
// names no window.
bool find_saver_target(const char* variable, saver_target* out, std::string* reason);

// How many frames of the frame loop go by between hueloom's effect changes
// (--cycle seconds of the retrace clock, 30 as a screensaver); 0: never.
long cycle_frames();
