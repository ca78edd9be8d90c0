/*
 * Carries out viewer keys by passing each to the display, the clock, the recorder or the overlays.
 * Guide, palette and speed changes are followed by a display refresh. A screenshot also gathers
 * the command that reproduces it, which is both saved with the picture and printed.
 */
#include "run/viewer_keys.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/window.h"
#include "pc/display.h"
#include "pc/program.h"
#include "pc/retrace_clock.h"
#include "pc/watch.h"
#include "record/places.h"
#include "record/screenshot.h"
#include "run/recording.h"
#include "run/replay.h"

namespace {

// The name as a user can find it again, wherever the program was started.
std::string full_path(const std::string& name) {
  if (!user_files()) return name;  // the page's memory, handed over by this name
  if (!name.empty() && name[0] == '/') return name;
  char here[PATH_MAX];
  // Without a working directory the relative name is still better than none.
  if (!getcwd(here, sizeof here)) return name;
  const std::string dir = here;
  return (dir == "/" ? "" : dir) + "/" + name;
}

void take_screenshot() {
  const uint8_t* pixels = display_shown_pixels();
  // No picture has been shown yet, so there is nothing to save.
  if (!pixels) return;
  const std::string dir = pictures_dir();
  const std::string prefix = (dir.empty() ? "" : dir + "/") + program_name();
  std::string name, reason;
  // The command ends on the frame on show, so that it matches the pixels being saved.
  const std::string command = replay_command(display_frame_on_show());
  if (save_screenshot(prefix, pixels, display_palette(), display_width(), display_height(), &name,
                      &reason, command)) {
    std::printf("%s  %s\n", full_path(name).c_str(), command.c_str());
    // Output to a pipe is buffered; the flush lets a reader see the line while the program runs
    // on.
    std::fflush(stdout);
    display_screenshot_saved(name);
    watch_message("saved " + name);
  } else {
    std::fprintf(stderr, "%s: cannot save screenshot %s: %s\n", program_name(),
                 full_path(name).c_str(), reason.c_str());
    watch_message("cannot save screenshot: " + reason);
  }
  // Runs after success and failure alike, once the message is set.
  display_refresh();
}

// A screensaver keeps the pace its --fps sets.
void change_speed(int level) {
  if (windows_wanted().saver) return;
  clock_set_speed(level);
  display_refresh();
}

}  // namespace

void take_viewer_key(viewer k) {
  switch (k) {
    case viewer::screenshot: take_screenshot(); break;
    case viewer::pause: display_toggle_pause(); break;
    case viewer::record_start: viewer_record(true); break;
    case viewer::record_stop: viewer_record(false); break;
    case viewer::guide:
      watch_toggle_guide();
      display_refresh();
      break;
    case viewer::palette:
      watch_toggle_palette();
      display_refresh();
      break;
    // Speed levels are relative to 0, the normal pace: from there, slower asks for -1 and faster
    // for 1.
    case viewer::slower: change_speed(clock_speed() - 1); break;
    case viewer::faster: change_speed(clock_speed() + 1); break;
    case viewer::normal_speed: change_speed(0); break;
    case viewer::none: break;
  }
}
