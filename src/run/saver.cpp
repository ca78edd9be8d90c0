/*
 * Answers from the options whether the run is a screensaver, where it draws and how often the
 * effect changes.
 */
#include "run/saver.h"

#include "pc/retrace_clock.h"
#include "run/command_line.h"
#include "run/options.h"
#include "run/window_id.h"

bool saver_mode() { return options.root || options.window_id_set; }

bool find_saver_target(const char* variable, saver_target* out, std::string* reason) {
  *out = saver_target();
  if (options.window_id_set) {
    out->id = options.window_id;
    return true;
  }
  // An empty variable counts as one not set.
  if (!variable || !*variable) {
    out->root = true;
    return true;
  }
  if (!read_window_id(variable, &out->id)) {
    *reason = std::string("XSCREENSAVER_WINDOW is \"") + variable +
              "\"; it takes a window id, decimal or 0x hex";
    return false;
  }
  return true;
}

long cycle_frames() {
  // A negative cycle means none was given; an explicit 0 still wins over the screensaver's 30.
  long seconds = options.cycle >= 0 ? options.cycle : saver_mode() ? 30 : 0;
  return seconds * clock_nominal_rate();
}
