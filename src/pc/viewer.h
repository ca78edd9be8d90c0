#pragma once

// Keys that belong to whoever watches, not to the program: a window hands
// them here (F12 or PrintScreen, Pause; the page's buttons), a script
// through --keys ("f12"), and they never reach the keyboard queue. Any way
// of showing the programs (a desktop window, a browser canvas) calls
// viewer_key the same way; what each does is the run's (use_viewer_keys).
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
  // Starts a recording into the window's own file (window::recording_file,
  // the page's Record button), or stops it and hands it to the window
  // (window::recording_saved).
  record_start,
  record_stop,
};

using viewer_handler = void (*)(viewer k);

// What the viewer's keys do; without a handler they do nothing.
void use_viewer_keys(viewer_handler handler);

void viewer_key(viewer k);
