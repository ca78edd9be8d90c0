#include "run/viewer_keys.h"

#include <cstdio>
#include <string>

#include "pc/display.h"
#include "pc/program.h"
#include "record/screenshot.h"
#include "run/recording.h"
#include "run/replay.h"

namespace {

void take_screenshot() {
  const uint8_t* pixels = display_shown_pixels();
  if (!pixels) return;
  std::string name, reason;
  const std::string command = replay_command(display_frame_on_show());
  if (save_screenshot(program_name(), pixels, display_palette(), display_width(), display_height(),
                      &name, &reason, command)) {
    std::printf("%s  %s\n", name.c_str(), command.c_str());
    std::fflush(stdout);
    display_screenshot_saved(name);
  } else {
    std::fprintf(stderr, "%s: cannot save screenshot %s: %s\n", program_name(), name.c_str(),
                 reason.c_str());
  }
}

}  // namespace

void take_viewer_key(viewer k) {
  switch (k) {
    case viewer::screenshot: take_screenshot(); break;
    case viewer::pause: display_toggle_pause(); break;
    case viewer::record_start: viewer_record(true); break;
    case viewer::record_stop: viewer_record(false); break;
    case viewer::none: break;
  }
}
