#include "platform/sdl/x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

bool x11_info(SDL_Window* window, SDL_SysWMinfo* info) {
  SDL_VERSION(&info->version);
  return SDL_GetWindowWMInfo(window, info) == SDL_TRUE && info->subsystem == SDL_SYSWM_X11;
}

}  // namespace

unsigned long x11_root_window(std::string* reason) {
  // A connection of its own for a moment: SDL shows its own only through a
  // window, and the root window's id is the same on every connection.
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    *reason = "no X display to draw on";
    return 0;
  }
  unsigned long root = DefaultRootWindow(display);
  XCloseDisplay(display);
  return root;
}

bool x11_watch(SDL_Window* window, std::string* reason) {
  SDL_SysWMinfo info;
  if (!x11_info(window, &info)) {
    *reason = "the window is not an X window";
    return false;
  }
  XSelectInput(info.info.x11.display, info.info.x11.window, StructureNotifyMask | ExposureMask);
  XFlush(info.info.x11.display);
  return true;
}

bool x11_destroyed(const SDL_SysWMmsg* msg, SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!msg || msg->subsystem != SDL_SYSWM_X11 || !x11_info(window, &info)) return false;
  const XEvent& e = msg->msg.x11.event;
  return e.type == DestroyNotify && e.xdestroywindow.window == info.info.x11.window;
}
