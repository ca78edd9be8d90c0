#include "host/x11/x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

bool x11_info(SDL_Window* window, SDL_SysWMinfo* info) {
  SDL_VERSION(&info->version);
  return SDL_GetWindowWMInfo(window, info) == SDL_TRUE && info->subsystem == SDL_SYSWM_X11;
}

int ignore_error(Display*, XErrorEvent*) { return 0; }

// The manager may destroy its window at any moment, so a request drawing
// into it can fail before the DestroyNotify arrives. Xlib's errors go to
// one handler for the whole process; this one takes those about the
// watched window as the news that it is gone and hands every other error
// to the handler before it (SDL's, then Xlib's, which ends the program).
XID watched = 0;
bool lost = false;
XErrorHandler before = nullptr;

int watch_error(Display* display, XErrorEvent* e) {
  if (watched != 0 && e->resourceid == watched) {
    lost = true;
    return 0;
  }
  return before ? before(display, e) : 0;
}

}  // namespace

unsigned long x11_window(bool root, unsigned long id, std::string* reason) {
  // A connection of its own for a moment: SDL shows its own only through a
  // window, and window ids are the same on every connection.
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    *reason = "no X display to draw on";
    return 0;
  }
  if (root) {
    id = DefaultRootWindow(display);
  } else {
    XWindowAttributes attributes;
    XSync(display, False);
    auto old = XSetErrorHandler(ignore_error);
    const bool there = XGetWindowAttributes(display, id, &attributes) != 0;
    XSetErrorHandler(old);
    if (!there) {
      char hex[32];
      std::snprintf(hex, sizeof hex, "0x%lx", id);
      *reason = std::string("there is no window ") + hex + " on the display";
      id = 0;
    }
  }
  XCloseDisplay(display);
  return id;
}

bool x11_watch(SDL_Window* window, std::string* reason) {
  SDL_SysWMinfo info;
  if (!x11_info(window, &info)) {
    *reason = "the window is not an X window";
    return false;
  }
  watched = info.info.x11.window;
  if (!before) before = XSetErrorHandler(watch_error);
  XSelectInput(info.info.x11.display, watched, StructureNotifyMask | ExposureMask);
  XFlush(info.info.x11.display);
  return true;
}

bool x11_lost() { return lost; }

void x11_event(const SDL_SysWMmsg* msg) {
  if (!msg || msg->subsystem != SDL_SYSWM_X11 || watched == 0) return;
  const XEvent& e = msg->msg.x11.event;
  if (e.type == DestroyNotify && e.xdestroywindow.window == watched) lost = true;
}
