#include "host/x11/connection.h"

#include <X11/Xlib.h>

#include <string>

#include "pc/display.h"

namespace {

// Xlib's handler must not return, or Xlib ends the process itself.
int on_broken_connection(Display* display) {
  const char* name = display ? DisplayString(display) : nullptr;
  display_lost(std::string("lost the connection to the X display ") +
               (name && *name ? name : "(unnamed)"));
}

}  // namespace

void x11_end_on_broken_connection() { XSetIOErrorHandler(on_broken_connection); }
