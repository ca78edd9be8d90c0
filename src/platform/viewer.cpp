/*
 * Acts on the viewer's keys: a screenshot is saved at once, while pause only flips a flag that is
 * read through viewer_paused.
 */
#include "platform/viewer.h"

#include <cstdio>
#include <string>

#include "platform/display.h"
#include "platform/options.h"
#include "platform/screenshot.h"

namespace {
bool paused = false;

void take_screenshot() {
  const uint8_t* pixels = display_shown_pixels();
  // With no pixels shown the key does nothing, and prints no error either.
  if (!pixels) return;
  std::string name, reason;
  if (save_screenshot(options.program, pixels, display_palette(), display_width(), display_height(),
                      &name, &reason)) {
    std::printf("%s\n", name.c_str());
    // Flushed so that a reader on a pipe gets the name now, not when the buffer fills.
    std::fflush(stdout);
    display_screenshot_saved(name);
  } else {
    std::fprintf(stderr, "%s: cannot save screenshot %s: %s\n", options.program, name.c_str(),
                 reason.c_str());
  }
}
}  // namespace

void viewer_key(viewer k) {
  switch (k) {
    case viewer::screenshot: take_screenshot(); break;
    case viewer::pause: paused = !paused; break;
    case viewer::none: break;
  }
}

bool viewer_paused() { return paused; }
void viewer_unpause() { paused = false; }
