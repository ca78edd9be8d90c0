#pragma once

// Keys that belong to whoever watches, not to the program: a window hands
// them here (F12 or PrintScreen, Pause, F1, F2, F5-F7; the page's buttons), a script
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
  // Shows or hides the guide (F1: the program, effect, seed, frame, speed
  // and keys) or the palette view (F2), drawn over the picture by the
  // window only.
  guide,
  palette,
  // The retrace clock's pace halved, doubled (1/4 to 4 times) or set back
  // (F5, F6, F7); what is computed and recorded stays the same.
  slower,
  faster,
  normal_speed,
};

using viewer_handler = void (*)(viewer k);

// What the viewer's keys do; without a handler they do nothing.
void use_viewer_keys(viewer_handler handler);

void viewer_key(viewer k);
