#include "host/sdl/path_plan.h"

#include <cstring>

path_plan plan_path(present_choice choice, const char* driver, const char* display, x_gl server) {
  if (choice == present_choice::surface) return path_plan::surface;
  if (choice == present_choice::gpu) return path_plan::gpu;
  const bool on_x = driver && *driver ? std::strcmp(driver, "x11") == 0 : display && *display;
  if (on_x && server == x_gl::software_only) return path_plan::surface;
  return path_plan::probe;
}
