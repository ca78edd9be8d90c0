#pragma once

// Keys that belong to whoever watches, not to the program: a window hands
// them here (F12 or PrintScreen, Pause), a script through --keys ("f12"),
// and they never reach the keyboard queue. Any way of showing the programs
// (a desktop window, a browser canvas) calls viewer_key the same way.
enum class viewer {
  none,
  // Saves the frame shown as an exact paletted PNG, <program>NNNN.png in
  // the current folder with the first number free (never overwriting),
  // writes its name on standard output and tells the window
  // (window::screenshot_saved).
  screenshot,
  // Stops the retrace clock, or starts it again: meanwhile nothing steps,
  // no frame is shown anew or recorded, and the keys typed wait.
  pause,
};

void viewer_key(viewer k);

// True while Pause holds the retrace clock.
bool viewer_paused();
// Lets the clock go again (a new display, or the program is to end).
void viewer_unpause();
