#include "host/sdl/path_plan.h"

#include <cstring>

namespace {
bool set(const char* v) { return v && *v; }
}  // namespace

path_plan plan_path(present_choice choice, const char* driver, const char* display,
                    const char* wayland, x_gl server) {
  if (choice == present_choice::surface) return path_plan::surface;
  if (choice == present_choice::gpu) return path_plan::gpu;
  if (set(driver)) {
    if (std::strcmp(driver, "x11") != 0) return path_plan::probe;
    return server == x_gl::maybe_gpu ? path_plan::probe : path_plan::surface;
  }
  // SDL tries X first, then Wayland. Where neither is there the window
  // cannot open, and a look at GL would only add its own complaints.
  if (set(display) && server != x_gl::unreachable)
    return server == x_gl::maybe_gpu ? path_plan::probe : path_plan::surface;
  return set(wayland) ? path_plan::probe : path_plan::surface;
}
