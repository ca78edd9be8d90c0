/*
 * Sorts an X server by the extensions it reports, over a connection closed before returning.
 */
#include "host/x11/gl_offer.h"

#include <X11/Xlib.h>

#include <initializer_list>

x_gl x_server_gl(const char* display, std::string* server) {
  Display* x = XOpenDisplay(display);
  if (!x) return x_gl::unreachable;
  x_gl found = x_gl::software_only;
  int opcode = 0, event = 0, error = 0;
  // One hit is enough: later misses leave found at maybe_gpu.
  for (const char* name : {"DRI3", "DRI2", "NV-GLX"})
    if (XQueryExtension(x, name, &opcode, &event, &error)) found = x_gl::maybe_gpu;
  if (server) *server = std::string(ServerVendor(x)) + " " + std::to_string(VendorRelease(x));
  XCloseDisplay(x);
  return found;
}
