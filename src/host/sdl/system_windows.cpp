#include "host/sdl/window_sdl.h"
#include "host/window.h"
#include "host/x11/foreign_window.h"

namespace {

// A screensaver run draws in the manager's window, through Xlib alone;
// every other run in a window of its own, through SDL.
std::unique_ptr<window> open_desktop_window(int width, int height, std::string* reason) {
  if (windows_wanted().saver) return open_foreign_window(width, height, reason);
  return open_sdl_window(width, height, reason);
}

}  // namespace

void use_system_windows() {
  use_windows(open_desktop_window);
  use_window_measurer(foreign_window_size);
}
