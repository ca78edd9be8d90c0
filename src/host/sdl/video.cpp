#include "host/sdl/video.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "host/x11/connection.h"

namespace {

const char* set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

bool invisible(const char* driver) {
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
                    std::strcmp(driver, "evdev") == 0);
}

bool start(std::string* reason) {
  // Ctrl+C is the platform's (it becomes the ending key), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const char* display = set("DISPLAY");
  const char* wayland = set("WAYLAND_DISPLAY");
  const char* asked = set("SDL_VIDEODRIVER");
  if (!asked && !display && !wayland) {
    *reason = "DISPLAY is not set";
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::string sdl = SDL_GetError();
    if (asked)
      *reason = std::string("no display for SDL_VIDEODRIVER=") + asked + ": " + sdl;
    else if (display && wayland)
      *reason = std::string("cannot open the X display ") + display + " nor the Wayland display " +
                wayland + ": " + sdl;
    else if (display)
      *reason = std::string("cannot open the X display ") + display + ": " + sdl;
    else
      *reason = std::string("cannot open the Wayland display ") + wayland + ": " + sdl;
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (invisible(driver)) {
    // Not asked for: SDL fell back on it, as the display named was not to
    // be had.
    if (!asked && display)
      *reason = std::string("cannot open the X display ") + display;
    else if (!asked)
      *reason = std::string("cannot open the Wayland display ") + wayland;
    else
      *reason = std::string("SDL's ") + driver + " video driver shows nothing";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (driver && std::strcmp(driver, "x11") == 0) x11_end_on_broken_connection();
  return true;
}

}  // namespace

bool start_video(std::string* reason) {
  // Once started, the video system stays up until the process ends:
  // shutting it down unloads the GL drivers, and the buffers they keep for
  // the process would then show as leaks of no known origin.
  static bool started = false;
  if (!started) started = start(reason);
  return started;
}
